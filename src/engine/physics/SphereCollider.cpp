/*
 * Stores the radius as an absolute value, so a negative one counts as its size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace gw {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(std::abs(radius)) {
    SetCenter(center);
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    MarkShapeChanged();
}

void SphereCollider::ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const {
    // Radius 0.5 under scale (1, 2, 3) gives 1.5.
    g.radius = radius_ * std::max({lossyScale.x, lossyScale.y, lossyScale.z});
}

}  // namespace gw
