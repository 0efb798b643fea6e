#pragma once
// A half-line in world space: camera rays, physics ray casts.

#include "engine/core/Math.h"

namespace gw {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length when made by the engine

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gw
