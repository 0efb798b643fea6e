#include "player/FixedTouchField.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

void FixedTouchField::Update() {
    const gw::Input& in = engine().input();
    if (!Pressed) {
        // A gamepad's look stick drags as a steady finger would, in real time, so the turn's
        // speed is the same whatever the frame rate or a speed boost; a frozen game stays put.
        const gw::Time& time = engine().time();
        const float dt = time.timeScale > 0 ? time.unscaledDeltaTime : 0.0f;
        TouchDist = in.lookStick() * kLookStickPixelsPerSecond * dt;
        return;
    }
    // The pointer id is used as an index into this frame's touches; a shorter list (or the
    // mouse, id -1) reads the mouse position.
    const gw::Vec2 p = PointerId >= 0 && PointerId < in.touchCount()
                           ? in.touches()[static_cast<size_t>(PointerId)].position
                           : in.mousePosition();
    TouchDist = p - PointerOld;
    PointerOld = p;
}

void FixedTouchField::OnPointerDown(const gw::PointerEventData& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const gw::PointerEventData& /*e*/) {
    Pressed = false;
}

void FixedTouchField::OnDisable() {
    // A field switched off mid-drag gets no release; let the pointer go.
    Pressed = false;
    TouchDist = {0, 0};
}
