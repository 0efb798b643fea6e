#pragma once
// An on/off switch (the settings screen's music and sound toggles). A click flips it while it is
// interactable; its checkmark graphic is shown while it is on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace gw {

class Graphic;

class Toggle : public Component, public IPointerClickHandler {
    GW_COMPONENT(Toggle, Component);

  public:
    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }

    // The checkmark: enabled while the toggle is on.
    void SetGraphic(Graphic* g);
    Graphic* graphic() const { return graphic_.get(); }

    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    // Flips the toggle as a click would; whether it did.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;

  private:
    void Set(bool on, bool notify);

    bool isOn_ = true;
    bool interactable_ = true;
    Ref<Graphic> graphic_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace gw
