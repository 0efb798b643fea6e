/*
 * Finds the other side's object through `collider`, which must be set.
 */
#include "engine/Collision.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"

namespace gw {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

}  // namespace gw
