#pragma once
// The on-screen joystick that appears where the player puts a finger down inside its area. The
// object it sits on is the touch area (a raycast-target image, usually invisible); `background`
// is the visible pad, shown while touched and hidden otherwise, and `handle` the knob inside it.
//
// The input is the finger's offset from the pad's centre in pad radii: each axis in -1..1, its
// length at most 1 and 0 inside the dead zone. The knob travels `handleRange` radii at full input.
// One finger drives it at a time; other fingers on the area are ignored until that one lifts.
// Untouched, it passes a gamepad's move stick on, so the game steers by one joystick either way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace gw {

class RectTransform;

class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler,
                         public IDragHandler {
    GW_COMPONENT(FloatingJoystick, Component);

  public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    // The finger's input; while no finger holds the pad, a gamepad's move stick (Input).
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;

    // Zeroes the input and recentres the knob; the pad's visibility is left to the caller.
    void ResetInput();

    // Negative values are taken as 0.
    float handleRange() const { return handleRange_; }
    void SetHandleRange(float r) { handleRange_ = r > 0 ? r : 0; }
    // 0..1 of the pad's radius; clamped.
    float deadZone() const { return deadZone_; }
    void SetDeadZone(float d);
    AxisOptions axisOptions() const { return axisOptions_; }
    void SetAxisOptions(AxisOptions a) { axisOptions_ = a; }

    void SetBackground(RectTransform* pad) { background_ = pad; }
    void SetHandle(RectTransform* knob) { handle_ = knob; }
    RectTransform* background() const { return background_.get(); }
    RectTransform* handle() const { return handle_.get(); }

    // The finger (or -1, the mouse) driving it; none while untouched.
    bool touched() const { return touched_; }
    int pointerId() const { return pointerId_; }

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  private:
    void ShowBackground(bool show);
    void Release();

    Vec2 input_{0, 0};
    float handleRange_ = 1;
    float deadZone_ = 0;
    AxisOptions axisOptions_ = AxisOptions::Both;
    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
    bool touched_ = false;
    int pointerId_ = 0;
};

}  // namespace gw
