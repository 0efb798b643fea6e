/*
 * Forwards each query to the engine's PhysicsWorld, which ModuleOrCreate supplies on demand, so no
 * set-up call has to come first. The world resyncs changed colliders before it tests, so a query
 * sees transforms written earlier in the same frame. Nothing is stored here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace gw {

bool Physics::Raycast(Engine& e, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask) {
    // The world's argument order differs: the mask comes before the hit. A miss leaves hit as it
    // was.
    return e.ModuleOrCreate<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::Raycast(Engine& e, const Ray& ray, RaycastHit& hit, float maxDistance,
                      LayerMask mask) {
    return Raycast(e, ray.origin, ray.direction, hit, maxDistance, mask);
}

std::vector<RaycastHit> Physics::RaycastAll(Engine& e, const Ray& ray, float maxDistance,
                                            LayerMask mask) {
    // Sorted nearest first; equal distances are ordered by collider id.
    return e.ModuleOrCreate<PhysicsWorld>().RaycastAll(ray.origin, ray.direction, maxDistance,
                                                       mask);
}

std::vector<Collider*> Physics::OverlapSphere(Engine& e, const Vec3& center, float radius,
                                              LayerMask mask) {
    return e.ModuleOrCreate<PhysicsWorld>().OverlapSphere(center, radius, mask);
}

bool Physics::CheckSphere(Engine& e, const Vec3& center, float radius, LayerMask mask) {
    return e.ModuleOrCreate<PhysicsWorld>().CheckSphere(center, radius, mask);
}

bool Physics::SphereCast(Engine& e, const Ray& ray, float radius, RaycastHit& hit,
                         float maxDistance, LayerMask mask) {
    // Here the world takes the radius ahead of the direction.
    return e.ModuleOrCreate<PhysicsWorld>().SphereCast(ray.origin, radius, ray.direction,
                                                       maxDistance, mask, hit);
}

}  // namespace gw
