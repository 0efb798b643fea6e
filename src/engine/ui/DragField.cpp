/*
 * Tracks one owning pointer and sums its movement per frame. Each sum carries the frame number it
 * belongs to, so delta() can reject an old one without a reset at every frame.
 */
#include "engine/ui/DragField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace gw {

unsigned long long DragField::CurrentFrame() const {
    return gameObject().inScene() ? engine().time().frameCount : 0;
}

Vec2 DragField::delta() const {
    return pressed_ && deltaFrame_ == CurrentFrame() ? frameDelta_ : Vec2{0, 0};
}

void DragField::OnDisable() {
    // Drops the owner, so that a later press can claim the field.
    pressed_ = false;
    frameDelta_ = {0, 0};
}

void DragField::OnPointerDown(const PointerEventData& e) {
    if (pressed_) return;
    pressed_ = true;
    pointerId_ = e.pointerId;
    position_ = e.position;
    frameDelta_ = {0, 0};
    deltaFrame_ = CurrentFrame();
}

void DragField::OnPointerUp(const PointerEventData& e) {
    if (!pressed_ || e.pointerId != pointerId_) return;
    // From here delta() gives zero, even for movement made earlier in this frame.
    pressed_ = false;
    position_ = e.position;
}

void DragField::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void DragField::OnDrag(const PointerEventData& e) {
    if (!pressed_ || e.pointerId != pointerId_) return;
    const unsigned long long frame = CurrentFrame();
    // The first drag event of a frame restarts the sum; later ones add to it, so (3, 0) and (2, 1)
    // give (5, 1).
    if (deltaFrame_ != frame) {
        frameDelta_ = {0, 0};
        deltaFrame_ = frame;
    }
    frameDelta_ += e.delta;
    position_ = e.position;
}

}  // namespace gw
