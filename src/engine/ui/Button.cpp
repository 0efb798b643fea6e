/*
 * Sends pointer clicks and scripted presses through the same check before raising the event.
 */
#include "engine/ui/Button.h"

namespace gw {

bool Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    onClick_.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    Click();
}

}  // namespace gw
