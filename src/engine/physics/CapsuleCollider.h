#pragma once
// A capsule around `center`: `height` end to end (caps included) along the local axis
// `direction` (0 x, 1 y, 2 z), `radius` across. A height below twice the radius is a sphere.

#include "engine/physics/Collider.h"

namespace gw {

class CapsuleCollider : public Collider {
    GW_COMPONENT(CapsuleCollider, Collider);

  public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             const Vec3& center = Vec3{0, 0, 0});

    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    // Out-of-range directions are logged and ignored.
    void SetDirection(int axis);
    ColliderShape shapeType() const override { return ColliderShape::Capsule; }

    // The capsule geometry shared with the character controller.
    static void Compute(ColliderGeometry& g, const Vec3& lossyScale, float radius, float height,
                        int axis);

  protected:
    void ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const override;

  private:
    float radius_;
    float height_;
    int direction_ = 1;
};

}  // namespace gw
