/*
 * Holds an on/off state, mirrors it in a graphic's enabled flag and reports changes; clicks and
 * code share one setter.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace gw {

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // Updated before listeners run, and even when the state is unchanged.
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
    if (changed && notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    if (g) g->SetEnabled(isOn_);
}

bool Toggle::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnPointerClick(const PointerEventData& /*e*/) {
    Click();
}

}  // namespace gw
