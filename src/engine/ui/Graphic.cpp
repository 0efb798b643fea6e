/*
 * Ties a drawn element to its layout: the rectangle is ensured on wake, and both the canvas lookup
 * and the hit test go through it, so without one there is neither canvas nor hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace gw {

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    if (!raycastTarget_ || !isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    return rt && canvas() && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace gw
