/*
 * Holds a body's settings and queues its forces, while the world owns the simulated state. A
 * changed setting marks the body dirty through Changed, and the next physics step rebuilds it with
 * its velocities carried over. Velocities are read from the world while registered and from the
 * fields otherwise. Pending forces add up until the next step applies and clears them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace gw {

Rigidbody::~Rigidbody() {
    // The world clears world_ if it is destroyed first, so this never reaches a dead world.
    if (world_) world_->Unregister(*this);
}

void Rigidbody::Changed() {
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float m) {
    // The floor keeps a dynamic body from getting mass zero, which Bullet treats as static.
    mass_ = std::max(m, 1e-4f);
    Changed();
}

void Rigidbody::SetIsKinematic(bool k) {
    // An unchanged value returns early to spare a rebuild.
    if (k == isKinematic_) return;
    isKinematic_ = k;
    Changed();
}

void Rigidbody::SetUseGravity(bool g) {
    if (g == useGravity_) return;
    useGravity_ = g;
    Changed();
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    Changed();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    Changed();
}

void Rigidbody::SetFreezeRotation(bool f) {
    if (f == freezeRotation_) return;
    freezeRotation_ = f;
    Changed();
}

Vec3 Rigidbody::velocity() const {
    return world_ ? world_->BodyVelocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (world_)
        world_->SetBodyVelocity(*this, v);
    else
        velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    return world_ ? world_->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (world_)
        world_->SetBodyAngularVelocity(*this, w);
    else
        angularVelocity_ = w;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: acceleration 3 on mass 2 queues force 6.
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingImpulse_ += force * mass_;
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Becomes a change of angular velocity, which needs no inertia: 10 rad/s² over a 0.02
            // s step adds 0.2 rad/s.
            pendingAngularDelta_ += torque * engine().time().fixedDeltaTime;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularDelta_ += torque;
            break;
    }
}

bool Rigidbody::simulated() const {
    // Also true before the first step builds the body, if it has a solid collider.
    return world_ && world_->BodySimulated(*this);
}

void Rigidbody::OnEnable() {
    engine().ModuleOrCreate<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace gw
