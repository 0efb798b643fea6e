/*
 * Keeps the box's size non-negative on each axis and scales it into half extents: size 2 at scale
 * 3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"

namespace gw {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(glm::abs(size)) {
    SetCenter(center);
}

void BoxCollider::SetSize(const Vec3& s) {
    size_ = glm::abs(s);
    MarkShapeChanged();
}

void BoxCollider::ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const {
    g.halfExtents = size_ * lossyScale * 0.5f;
}

}  // namespace gw
