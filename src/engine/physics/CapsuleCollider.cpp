/*
 * Describes a capsule by radius, full height and axis, and reduces these to a scaled radius and
 * half segment.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace gw {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const Vec3& center)
    : radius_(std::abs(radius)), height_(std::abs(height)) {
    SetDirection(direction);
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::abs(h);
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A bad axis leaves the old direction in place, since Compute indexes the scale with it.
    if (axis < 0 || axis > 2) {
        Log::Warning("capsule direction {} is not an axis (0, 1 or 2)", axis);
        return;
    }
    direction_ = axis;
    MarkShapeChanged();
}

void CapsuleCollider::Compute(ColliderGeometry& g, const Vec3& s, float radius, float height,
                              int axis) {
    const int a1 = (axis + 1) % 3;
    const int a2 = (axis + 2) % 3;
    g.axis = axis;
    // The larger cross scale wins, so the section stays round.
    g.radius = radius * std::max(s[a1], s[a2]);
    const float h = height * s[axis];
    // Height includes both caps: radius 0.5 and height 2 at scale 1 leave 0.5, while height 1 or
    // less leaves a sphere.
    g.halfSegment = std::max(0.0f, h * 0.5f - g.radius);
}

void CapsuleCollider::ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const {
    Compute(g, lossyScale, radius_, height_, direction_);
}

}  // namespace gw
