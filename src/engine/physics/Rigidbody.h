#pragma once
// A body the physics world moves. Its shape is made of the solid colliders on its object and
// on descendants that carry no body of their own. A dynamic body falls under gravity, takes
// forces and collides with the level and with other bodies, and its transform follows the
// simulation after each physics step. A kinematic body follows its transform instead and
// pushes dynamic bodies out of its way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, over one physics step
    Acceleration,   // like Force, ignoring the mass
    Impulse,        // at once
    VelocityChange  // at once, ignoring the mass
};

class Rigidbody : public Component {
    GW_COMPONENT(Rigidbody, Component);

  public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    // Linear and angular damping per second.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(const Vec3& w);

    // Applied at the next physics step (kinematic bodies ignore forces).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Simulated by the physics world now (enabled, active, with at least one solid collider).
    bool simulated() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    // Kept while the body is not in the world, handed to it when it joins.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};
    Vec3 pendingImpulse_{0, 0, 0};
    Vec3 pendingTorque_{0, 0, 0};
    Vec3 pendingAngularImpulse_{0, 0, 0};
    Vec3 pendingAngularDelta_{0, 0, 0};  // angular velocity change, rad/s
    PhysicsWorld* world_ = nullptr;
    // How the world finds its record of the body while registered (never reused in that world).
    unsigned id_ = 0;
};

}  // namespace gw
