/*
 * Ties a collider's life to the physics world: enabling registers it, and disabling or destroying
 * it unregisters it. While it has a world, changes of kind or shape are reported there.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace gw {

Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->ColliderKindChanged(*this);
}

void Collider::MarkShapeChanged() {
    ++shapeVersion_;
    if (world_) world_->ColliderShapeChanged(*this);
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    MarkShapeChanged();
}

ColliderGeometry Collider::worldGeometry() const {
    ColliderGeometry g;
    const Transform& t = transform();
    g.type = shapeType();
    g.rotation = t.rotation();
    g.center = t.TransformPoint(center_);
    // Runs last, so a subclass may replace the rotation set above, as the upright character
    // controller does. The scale goes in without its sign, so a mirrored object passes no negative
    // factors.
    ComputeGeometry(g, glm::abs(t.lossyScale()));
    return g;
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    engine().ModuleOrCreate<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace gw
