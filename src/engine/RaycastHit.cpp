/*
 * Derives a hit's transform and rigidbody from its collider, both null when there is no collider.
 */
#include "engine/RaycastHit.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"

namespace gw {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace gw
