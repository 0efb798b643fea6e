#pragma once
// Base of the colliders: a solid or trigger volume that follows its object's transform. While
// enabled on an active object it is part of the physics world (see docs/physics.md): solid
// colliders block rays, sweeps and character controllers and take part in rigid-body contacts;
// triggers only report who is inside them.

#include "engine/core/Component.h"
#include "engine/physics/ColliderGeometry.h"

namespace gw {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
    GW_COMPONENT(Collider, Component);

  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);

    virtual ColliderShape shapeType() const = 0;
    // The shape in world space as the transform places it now.
    ColliderGeometry worldGeometry() const;
    // The rigid body that carries this collider (on its object or on an ancestor), if any.
    Rigidbody* attachedRigidbody() const;
    // Part of the physics world now (enabled on an active object).
    bool inWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider() = default;
    // Subclasses call this when a size property changed.
    void MarkShapeChanged();
    // The shape with the transform applied; `center` is already in world space.
    virtual void ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const = 0;

  private:
    friend class PhysicsWorld;

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;
    unsigned shapeVersion_ = 1;
    PhysicsWorld* world_ = nullptr;
    // Registration order, for a stable order of events; also how the world finds its record of
    // the collider while registered (never reused by another collider in that world).
    unsigned id_ = 0;
};

}  // namespace gw
