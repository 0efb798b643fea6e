/*
 * Declares a stateless set of static queries, so the class cannot be constructed. Directions are
 * normalised by the world and reach is capped at 1e6 units: direction (0, 0, 5) with maxDistance
 * 10 reaches 10 units, not 50. A zero direction or a maxDistance of zero or less finds nothing.
 */
#pragma once
// The physics queries as game code calls them: through the engine, against its physics world.
// Rays and sphere tests see solid colliders only.

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace gw {

class Collider;
class Engine;

class Physics {
  public:
    Physics() = delete;

    static bool Raycast(Engine& e, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance, LayerMask mask = LayerMask::DefaultRaycastLayers());
    static bool Raycast(Engine& e, const Ray& ray, RaycastHit& hit, float maxDistance,
                        LayerMask mask = LayerMask::DefaultRaycastLayers());
    static std::vector<RaycastHit> RaycastAll(Engine& e, const Ray& ray, float maxDistance,
                                              LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Results come in collider id order, not by distance; a negative radius gives an empty list.
    static std::vector<Collider*> OverlapSphere(Engine& e, const Vec3& center, float radius,
                                                LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Cheaper than OverlapSphere for a yes or no: it gathers no list.
    static bool CheckSphere(Engine& e, const Vec3& center, float radius,
                            LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Ignores colliders the sphere already overlaps at its origin; the radius must be above zero.
    static bool SphereCast(Engine& e, const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance, LayerMask mask = LayerMask::DefaultRaycastLayers());
};

}  // namespace gw
