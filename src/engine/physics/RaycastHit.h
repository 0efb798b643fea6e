#pragma once
// The nearest solid collider a ray or a sweep met.

#include "engine/core/Math.h"

namespace gw {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace gw
