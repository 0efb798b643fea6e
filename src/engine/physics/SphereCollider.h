#pragma once
// A sphere around `center`; its radius grows with the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace gw {

class SphereCollider : public Collider {
    GW_COMPONENT(SphereCollider, Collider);

  public:
    explicit SphereCollider(float radius = 0.5f, const Vec3& center = Vec3{0, 0, 0});

    float radius() const { return radius_; }
    void SetRadius(float r);
    ColliderShape shapeType() const override { return ColliderShape::Sphere; }

  protected:
    void ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const override;

  private:
    float radius_;
};

}  // namespace gw
