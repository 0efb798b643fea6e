#pragma once
// A button: raises `onClick` when clicked (pressed and released on it) while interactable. A
// button that is not interactable still catches the pointer, so nothing below it is pressed.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace gw {

class Button : public Component, public IPointerClickHandler {
    GW_COMPONENT(Button, Component);

  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }

    UiEvent<>& onClick() { return onClick_; }

    // Clicks the button as a player would: runs the callbacks when the button is interactable,
    // enabled and on an active object; whether it ran them. Tests and bots press buttons so.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;

  private:
    bool interactable_ = true;
    UiEvent<> onClick_;
};

}  // namespace gw
