#include "player/FixedTouchField.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

gw::Vec2 FixedTouchField::PointerNow() const {
    const gw::Input& in = engine().input();
    // The pointer id is used as an index into this frame's touches; a shorter list (or the
    // mouse, id -1) reads the mouse position.
    return PointerId >= 0 && PointerId < in.touchCount()
               ? in.touches()[static_cast<size_t>(PointerId)].position
               : in.mousePosition();
}

void FixedTouchField::Update() {
    if (!Pressed) {
        // A gamepad's look stick drags as a steady finger would, in real time, so the turn's
        // speed is the same whatever the frame rate or a speed boost; a frozen game stays put.
        const gw::Time& time = engine().time();
        const float dt = time.timeScale > 0 ? time.unscaledDeltaTime : 0.0f;
        // The release's own movement, once, as the pressed field would have taken it.
        TouchDist = engine().input().lookStick() * kLookStickPixelsPerSecond * dt + releaseDist_;
        releaseDist_ = {0, 0};
        return;
    }
    const gw::Vec2 p = PointerNow();
    TouchDist = p - PointerOld;
    PointerOld = p;
}

void FixedTouchField::OnPointerDown(const gw::PointerEventData& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const gw::PointerEventData& /*e*/) {
    // The release comes before this frame's update, with the pointer where it let go: the way it
    // moved since the last update is still to be turned.
    if (Pressed) {
        const gw::Vec2 p = PointerNow();
        releaseDist_ += p - PointerOld;
        PointerOld = p;
    }
    Pressed = false;
}

void FixedTouchField::OnDisable() {
    // A field switched off mid-drag gets no release; let the pointer go.
    Pressed = false;
    TouchDist = {0, 0};
    releaseDist_ = {0, 0};
}
