#pragma once
// The drag-to-look field: an invisible UI area over the right of the screen. A press on it
// takes the pressing pointer; each frame `TouchDist` is how far that pointer moved since the
// previous frame, in screen pixels, and (0, 0) while the field is not pressed.
//
// The pointer is read back by position in the engine's touch list (the pointer id used as an
// index), falling back to the mouse when the list is shorter: so a second finger reads the
// second touch, and once the first finger lifts it reads the mouse. Not pressed, a gamepad's look
// stick drags it: full tilt is `kLookStickPixelsPerSecond` pixels a second (about 140 degrees a
// second at the default camera sensitivity).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

class FixedTouchField : public gw::Behaviour,
                        public gw::IPointerDownHandler,
                        public gw::IPointerUpHandler {
    GW_COMPONENT(FixedTouchField, gw::Behaviour);

  public:
    static constexpr float kLookStickPixelsPerSecond = 1200.0f;

    gw::Vec2 TouchDist{0, 0};
    gw::Vec2 PointerOld{0, 0};
    int PointerId = 0;
    bool Pressed = false;

    FixedTouchField() = default;

    void Update() override;
    void OnPointerDown(const gw::PointerEventData& e) override;
    void OnPointerUp(const gw::PointerEventData& e) override;
    void OnDisable() override;
};
