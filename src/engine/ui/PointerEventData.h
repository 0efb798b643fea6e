#pragma once
// What a pointer (the mouse's primary button or one finger) is doing, as the EventSystem hands
// it to UI handlers. Positions are screen pixels, origin bottom left.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace gw {

struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    // -1 for the mouse, the finger id for a touch.
    int pointerId = kMousePointerId;
    Vec2 position{0, 0};
    // Movement since the previous frame.
    Vec2 delta{0, 0};
    // Where the pointer went down.
    Vec2 pressPosition{0, 0};

    // The topmost raycast target under the pointer when it went down.
    Ref<GameObject> rawPointerPress;
    // The object whose handler took the press (it gets the release and, maybe, the click).
    Ref<GameObject> pointerPress;
    // The object whose handler takes the drag events of this press.
    Ref<GameObject> pointerDrag;
    // The topmost raycast target under the pointer now.
    Ref<GameObject> pointerCurrent;

    bool dragging = false;
    // Cleared when a drag takes the pointer away from the pressed element.
    bool eligibleForClick = false;
    // A potential-drag handler can clear this to receive drags from the first pixel of movement.
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace gw
