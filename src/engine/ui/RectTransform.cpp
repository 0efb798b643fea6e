/*
 * Works out a UI element's size and place from its parent's rectangle and keeps the result in step
 * with the object's Transform. Sizes are computed on demand by walking up the parents, while
 * positions live in the transform and are reconciled by a layout pass that runs from the outermost
 * element down. That pass compares the transform with the position it last wrote, so movement from
 * elsewhere becomes a new anchored position. Position and screen queries run the pass first; size
 * and rectangle queries do not.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace gw {

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
constexpr float kCollapsed = 1e-6f;
}  // namespace

RectTransform& RectTransform::Ensure(GameObject& go) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return go.AddComponent<RectTransform>();
}

// Looks only at the immediate parent object, whereas SyncLayout climbs past objects that have no
// RectTransform.
RectTransform* RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Null for a disabled or nested canvas, which then lays out like an ordinary element.
Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = gameObject().GetComponent<Canvas>();
    return c && c->enabled() && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Vec2 RectTransform::size() const {
    if (const Canvas* c = DrivingCanvas()) return c->size();
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2{0, 0};
    // With a parent 800 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 800 * 0.5
    // - 20 = 380.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {0, 0};
    const Rect pr = parent->rect();
    // The pivot picks the point between the anchors: for anchors 0 to 1 and pivot 0.25, a parent
    // spanning -400 to 400 gives -400 + 800 * 0.25 = -200.
    const Vec2 anchor = glm::mix(anchorMin_, anchorMax_, pivot_);
    return pr.min() + pr.size() * anchor;
}

void RectTransform::SyncSelf() {
    Transform& t = transform();
    if (const Canvas* c = DrivingCanvas()) {
        // A root canvas covers the screen: its pivot sits at the same fraction of the screen,
        // and one canvas unit is `scaleFactor` pixels.
        const float s = c->scaleFactor();
        const Vec2 screen = c->screenSize();
        const Vec3 pos{pivot_.x * screen.x, pivot_.y * screen.y, 0};
        if (t.position() != pos) t.SetPosition(pos);
        Vec3 scale{s, s, 1};
        if (const Transform* p = t.parent()) {
            const Vec3 ps = p->lossyScale();
            // Dividing by the parent's scale cancels it: factor 2 under a parent scaled 0.5 needs
            // local scale 4. A collapsed parent cannot be cancelled, so the plain factor stays.
            if (std::abs(ps.x) > kCollapsed && std::abs(ps.y) > kCollapsed)
                scale = Vec3{s / ps.x, s / ps.y, 1 / (std::abs(ps.z) > kCollapsed ? ps.z : 1)};
        }
        if (t.localScale() != scale) t.SetLocalScale(scale);
        synced_ = false;  // a canvas that stops driving starts afresh from where it stands
        return;
    }
    const Vec3 local = t.localPosition();
    const Vec2 current{local.x, local.y};
    const Vec2 reference = AnchorReference();
    if (!synced_)
        anchoredPosition_ = current - reference;  // a new element stays where it was put
    else if (current != written_)
        anchoredPosition_ = current - anchorRef_;  // moved through its transform
    // Replaced only after an outside move was measured against the old reference. If the reference
    // was 100 and a tween left the element at 150, the offset is 50; should the reference now be
    // 200, the element goes to 250.
    anchorRef_ = reference;
    Vec2 want = anchorRef_ + anchoredPosition_;
    if (!Finite(want)) want = current;
    if (want != current) t.SetLocalPosition(Vec3{want.x, want.y, local.z});
    written_ = want;
    synced_ = true;
}

void RectTransform::SyncLayout() {
    // Ancestors first: an element's screen place depends on theirs. The nearest laid-out
    // ancestor lays out its own ancestors first.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) {
            rt->SyncLayout();
            break;
        }
    SyncSelf();
}

void RectTransform::SetAnchorMin(Vec2 a) {
    SetAnchors(a, anchorMax_);
}

void RectTransform::SetAnchorMax(Vec2 a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (!Finite(min) || !Finite(max)) return;
    // An element not yet laid out gets its anchored position from the old anchors here. Without
    // this pass it would be derived from the new ones, and the element would stay put instead of
    // following them.
    SyncLayout();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncLayout();
}

void RectTransform::SetPivot(Vec2 p) {
    if (!Finite(p)) return;
    SyncLayout();
    pivot_ = p;
    SyncLayout();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    if (!Finite(s)) return;
    sizeDelta_ = s;
    // The children's anchor references follow the new size the next time they are laid out.
}

void RectTransform::SetSize(Vec2 s) {
    if (!Finite(s)) return;
    // The anchors' span cancels out: at width 700 with delta -100, asking for 600 gives delta
    // -200.
    sizeDelta_ += s - size();
}

void RectTransform::StretchToParent() {
    SetAnchors({0, 0}, {1, 1});
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::anchoredPosition() {
    SyncLayout();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    if (!Finite(p)) return;
    SyncLayout();
    anchoredPosition_ = p;
    if (DrivingCanvas()) return;
    const Vec3 local = transform().localPosition();
    const Vec2 want = anchorRef_ + p;
    transform().SetLocalPosition(Vec3{want.x, want.y, local.z});
    written_ = want;
}

Rect RectTransform::ScreenRect() {
    SyncLayout();
    const Rect r = rect();
    const std::array<Vec2, 4> corners{r.min(), Vec2{r.x + r.width, r.y}, r.max(),
                                      Vec2{r.x, r.y + r.height}};
    Vec2 lo{0, 0}, hi{0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 w = transform().TransformPoint(Vec3{corners[i].x, corners[i].y, 0});
        const Vec2 p{w.x, w.y};
        // The first corner seeds both bounds; starting from zero would stretch the box to the
        // screen origin.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenPosition() {
    SyncLayout();
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(Vec2 screenPoint) {
    SyncLayout();
    const Vec3 s = transform().lossyScale();
    if (std::abs(s.x) < kCollapsed || std::abs(s.y) < kCollapsed) return std::nullopt;
    // Using the element's own depth puts the point in its plane when it is converted back.
    const float z = transform().position().z;
    const Vec3 local = transform().InverseTransformPoint(Vec3{screenPoint.x, screenPoint.y, z});
    return Vec2{local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
    const std::optional<Vec2> local = ScreenToLocalPoint(screenPoint);
    return local && rect().Contains(*local);
}

}  // namespace gw
