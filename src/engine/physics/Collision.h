#pragma once
// A solid contact as the components of each side receive it in OnCollisionEnter: what was
// hit, where, and how fast the two were closing.

#include "engine/core/Math.h"

namespace gw {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;    // the other side
    Rigidbody* rigidbody = nullptr;  // the other side's body, if it has one
    Vec3 point{0, 0, 0};             // a contact point in world space
    Vec3 normal{0, 0, 0};            // from the other side towards the receiver
    Vec3 relativeVelocity{0, 0, 0};  // the receiver's velocity minus the other's

    GameObject& gameObject() const;
};

}  // namespace gw
