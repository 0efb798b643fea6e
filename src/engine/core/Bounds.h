#pragma once
// An axis-aligned box in world or local space, given by its centre and half extents.

#include "engine/core/Math.h"

namespace gw {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size on each axis, never negative

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return Bounds{(min + max) * 0.5f, glm::abs(max - min) * 0.5f};
    }
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace gw
