#pragma once
// A slider: a value between a minimum and a maximum (0 and 1 by default) that the player sets by
// pressing or dragging along the slider's rectangle. `onValueChanged` is raised whenever the value
// changes, by the player or by `SetValue`. An optional fill rectangle and handle follow the value.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace gw {

class RectTransform;

class Slider : public Component,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
    GW_COMPONENT(Slider, Component);

  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // The range; the value is clamped into it at once (and notified if that changed it).
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // Rectangles that show the value: the fill's anchors span up to the value, the handle's sit
    // at it. Either may be left unset.
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace gw
