#pragma once
// A touch field: an invisible area (a raycast-target image, alpha 0) that turns a finger dragged
// over it into a per-frame movement, for drag-to-look cameras. The first pointer that presses the
// field owns it until it lifts; other pointers are ignored meanwhile.
//
// `delta()` is the owning pointer's movement in screen pixels during the current frame, from the
// first pixel (no drag threshold), and (0, 0) on frames it did not move or while not pressed.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace gw {

class DragField : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IInitializePotentialDragHandler,
                  public IDragHandler {
    GW_COMPONENT(DragField, Component);

  public:
    bool pressed() const { return pressed_; }
    int pointerId() const { return pointerId_; }
    Vec2 delta() const;
    // The owning pointer's position (where it last was while pressed).
    Vec2 pointerPosition() const { return position_; }

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  private:
    unsigned long long CurrentFrame() const;

    bool pressed_ = false;
    int pointerId_ = 0;
    Vec2 position_{0, 0};
    Vec2 frameDelta_{0, 0};
    unsigned long long deltaFrame_ = 0;
};

}  // namespace gw
