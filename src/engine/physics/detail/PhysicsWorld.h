#pragma once
// The physics world of an engine: Bullet underneath, our colliders, rigid bodies and character
// controllers on top (docs/physics.md). Each physics step it brings the Bullet objects in line
// with the transforms, simulates the rigid bodies, writes them back, and reports trigger enter,
// stay and exit and solid contact enter to the components of both objects. A pair whose two
// colliders are as they were at the last step keeps its overlap without a fresh test, and
// stays go only to components whose class takes them (Component::hearsTriggerStay), so a step
// costs the pairs of what moved plus a walk over the live pairs.
//
// Queries (rays, sphere tests, sweeps) see solid colliders only; trigger volumes are invisible
// to them. They resync moved colliders first, so they always see the transforms as they are.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace gw {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineModule {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    // The layer collision matrix: pairs of layers that ignore each other neither collide nor
    // meet in triggers, and a character controller walks through the other layer.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The nearest solid collider on `mask` along a ray; `direction` need not be unit length.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit);
    // Every solid collider the ray enters, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask);
    // Solid colliders on `mask` that a sphere touches, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask);
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask);
    // A sphere swept along a ray; colliders it overlaps at the start are not reported.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    LayerMask mask, RaycastHit& hit);

    // Sweeps `self`'s shape from its shape centre at `from` by `delta` against the solid
    // colliders whose layers collide with its own (the character controller's moves). Contacts
    // the shape moves away from are passed through. `fraction` is of `delta`.
    bool SweepCollider(const Collider& self, const Vec3& from, const Vec3& delta, RaycastHit& hit,
                       float& fraction);
    // How far `self`'s shape centred at `at` must move to leave the solids it overlaps.
    Vec3 ComputePenetration(const Collider& self, const Vec3& at);

    // A character controller's move: the solids `self` can meet within `reach` of its shape
    // centred at `from` are looked up in the broadphase once, and the move's sweeps and
    // penetration tests of `self` test those only, with the answers of a lookup each (one that
    // reaches past them looks the broadphase up again). Ended by EndMove.
    void BeginMove(const Collider& self, const Vec3& from, float reach);
    void EndMove();
    // How many times queries have looked the broadphase up so far (for tests).
    unsigned long long broadphaseLookups() const;

    // Brings every collider in line with its transform now.
    void SyncTransforms();

    // Registration, done by the components themselves.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void ColliderKindChanged(Collider& c);
    // A size property changed: the next resync rebuilds the shape.
    void ColliderShapeChanged(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    Vec3 BodyVelocity(const Rigidbody& rb) const;
    void SetBodyVelocity(Rigidbody& rb, const Vec3& v);
    Vec3 BodyAngularVelocity(const Rigidbody& rb) const;
    void SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w);
    bool BodySimulated(const Rigidbody& rb) const;

    // For tests and debug views.
    int colliderCount() const;
    int triggerPairCount() const;

    struct Impl;

  private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw
