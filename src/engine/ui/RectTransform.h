#pragma once
// The layout of a UI element: a rectangle placed relative to its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta, the way UI designers lay out a screen.
//
// - anchorMin/anchorMax: fractions of the parent's rectangle (0..1). Equal anchors pin the
//   element to a point of the parent; different ones stretch it with the parent.
// - sizeDelta: the size beyond the anchors' span (the plain size for pinned anchors).
// - pivot: the point of the element (fractions of its own size) that sits at the anchored
//   position and about which it scales.
// - anchoredPosition: the pivot's offset from the anchor reference point.
//
// The object's Transform stays the one source of where the element is: the anchored position is
// kept in the transform's local position (x, y). Moving the transform (a tween, `SetPosition`)
// moves the element and changes its anchored position; changing anchors, pivot, sizes or the
// parent keeps the anchored position, as a designer expects when the screen changes shape. Under
// a root Canvas world units are screen pixels, so `transform().SetPosition({x, y, 0})` puts the
// pivot at screen point (x, y). Rotation about the view axis and scale are honoured.
//
// An element whose parent object has no RectTransform lays out against a zero-size parent at the
// parent's origin.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace gw {

class Canvas;
class GameObject;

class RectTransform : public Component {
    GW_COMPONENT(RectTransform, Component);

  public:
    // The object's RectTransform, added if it has none.
    static RectTransform& Ensure(GameObject& go);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    void SetSizeDelta(Vec2 s);
    // Sets the size delta so that the element measures `size` units under its current anchors.
    void SetSize(Vec2 size);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void StretchToParent();

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 p);

    // Size in the element's own units (canvas units below a root canvas).
    Vec2 size() const;
    // The rectangle in the element's local space: the pivot is the origin.
    Rect rect() const {
        return Rect{-pivot_.x * size().x, -pivot_.y * size().y, size().x, size().y};
    }

    // The smallest screen rectangle (pixels, origin bottom left) holding the element.
    Rect ScreenRect();
    // The pivot's position on the screen.
    Vec2 ScreenPosition();
    // Whether a screen point falls inside the element (exact for rotated elements). A collapsed
    // element (scale 0 on an axis) contains nothing.
    bool ContainsScreenPoint(Vec2 screenPoint);
    // A screen point in the element's local space (the space of `rect()`); none when collapsed.
    std::optional<Vec2> ScreenToLocalPoint(Vec2 screenPoint);

    // The canvas this element is drawn by (itself or the nearest enabled one above).
    Canvas* canvas() const;

    // Brings the transform up to date with the layout of this element and every element above
    // it. The queries above do this themselves; the renderer can call it once per element.
    void SyncLayout();

  private:
    RectTransform* ParentRect() const;
    Canvas* DrivingCanvas() const;
    Vec2 AnchorReference() const;
    void SyncSelf();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{0, 0};
    // The anchor reference point the transform's position was last derived from, and the
    // local position written then; a different position now means someone moved the element.
    Vec2 anchorRef_{0, 0};
    Vec2 written_{0, 0};
    bool synced_ = false;
};

}  // namespace gw
