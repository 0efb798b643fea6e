/*
 * Keeps a number within a range, shows it through the anchors of the fill and handle, and turns
 * pointer positions into new values. Changes of value, from code or pointer, end in one setter
 * that constrains, stores, redraws and then notifies. Pointer input passes through a 0 to 1
 * fraction first, so direction matters only for drawing and reading the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace gw {

float Slider::Constrain(float v) const {
    // Ordering the bounds lets a range run backwards, since std::clamp requires low <= high.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    const float next = Constrain(v);
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the value is unchanged, because a new range moves the fraction.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    SetValue(value_);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0;
    // Also works for a backwards range: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    SetValue(std::lerp(min_, max_, std::clamp(n, 0.0f, 1.0f)));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* f = fill_.get()) {
        Vec2 lo = f->anchorMin(), hi = f->anchorMax();
        // Only the slider's axis changes. At fraction 0.3 a reversed fill spans 0.7 to 1 and its
        // handle sits at 0.7.
        lo[axis] = reversed ? 1 - n : 0;
        hi[axis] = reversed ? 1 : n;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.get()) {
        Vec2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        h->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const std::optional<Vec2> local = rt->ScreenToLocalPoint(screenPoint);
    if (!local) return;
    const Rect r = rt->rect();
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const float extent = vertical ? r.height : r.width;
    if (!(extent > 0)) return;
    // Measured from the rectangle's low edge: x = 50 in a span of -100 to 100 gives 0.75, or 0.25
    // when reversed.
    float n = vertical ? (local->y - r.y) / extent : (local->x - r.x) / extent;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (interactable_) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

// Dragging past an end holds the value there, as the fraction is clamped.
void Slider::OnDrag(const PointerEventData& e) {
    if (interactable_) SetFromPointer(e.position);
}

}  // namespace gw
