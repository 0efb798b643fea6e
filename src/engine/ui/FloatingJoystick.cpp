#include "engine/ui/FloatingJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace gw {

Vec2 FloatingJoystick::Direction() const {
    if (touched_ || !gameObject().inScene()) return input_;
    Vec2 stick = engine().input().moveStick();
    if (axisOptions_ == AxisOptions::Horizontal) stick.y = 0;
    if (axisOptions_ == AxisOptions::Vertical) stick.x = 0;
    // A square stick's corner is no further than the pad's rim.
    const float length = glm::length(stick);
    return length > 1 ? stick / length : stick;
}

void FloatingJoystick::SetDeadZone(float d) {
    deadZone_ = std::isfinite(d) ? std::clamp(d, 0.0f, 1.0f) : 0.0f;
}

void FloatingJoystick::ResetInput() {
    input_ = {0, 0};
    if (RectTransform* h = handle_.get()) h->SetAnchoredPosition({0, 0});
}

void FloatingJoystick::ShowBackground(bool show) {
    if (RectTransform* bg = background_.get()) bg->gameObject().SetActive(show);
}

void FloatingJoystick::Start() {
    // Hidden until touched. Done at Start, not Awake, so a scene can wire the pad after adding
    // the component.
    if (!touched_) ShowBackground(false);
}

void FloatingJoystick::Release() {
    touched_ = false;
    ShowBackground(false);
    ResetInput();
}

void FloatingJoystick::OnDisable() {
    Release();
}

void FloatingJoystick::OnPointerDown(const PointerEventData& e) {
    if (touched_) return;
    touched_ = true;
    pointerId_ = e.pointerId;
    if (RectTransform* bg = background_.get()) {
        // The pad's pivot goes under the finger.
        Transform& t = bg->transform();
        t.SetPosition(Vec3{e.position.x, e.position.y, t.position().z});
        ShowBackground(true);
    }
    OnDrag(e);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& e) {
    if (!touched_ || e.pointerId != pointerId_) return;
    Release();
}

void FloatingJoystick::OnInitializePotentialDrag(PointerEventData& e) {
    // The stick answers from the first pixel of movement.
    e.useDragThreshold = false;
}

void FloatingJoystick::OnDrag(const PointerEventData& e) {
    if (!touched_ || e.pointerId != pointerId_) return;
    // The pad's geometry counts even while a script has hidden it; without a pad the area itself
    // is the pad.
    RectTransform* pad = background_.get();
    if (!pad) pad = gameObject().GetComponent<RectTransform>();
    if (!pad) return;
    const Vec2 centre = pad->ScreenPosition();
    const Vec2 radiusPx = pad->ScreenRect().size() * 0.5f;
    if (!(radiusPx.x > 0) || !(radiusPx.y > 0)) {
        ResetInput();
        return;
    }
    Vec2 in = (e.position - centre) / radiusPx;
    if (axisOptions_ == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions_ == AxisOptions::Vertical) in.x = 0;
    const float length = glm::length(in);
    if (!(length > deadZone_))
        in = {0, 0};
    else if (length > 1)
        in /= length;
    input_ = in;
    if (RectTransform* h = handle_.get())
        h->SetAnchoredPosition(input_ * (pad->size() * 0.5f) * handleRange_);
}

}  // namespace gw
