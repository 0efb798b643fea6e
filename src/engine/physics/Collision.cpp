/*
 * Finds the object hit through collider, which must be set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace gw {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

}  // namespace gw
