#pragma once
// A box of `size` around `center` in the object's local space; rotated and scaled with it.

#include "engine/physics/Collider.h"

namespace gw {

class BoxCollider : public Collider {
    GW_COMPONENT(BoxCollider, Collider);

  public:
    explicit BoxCollider(const Vec3& size = Vec3{1, 1, 1}, const Vec3& center = Vec3{0, 0, 0});

    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s);
    ColliderShape shapeType() const override { return ColliderShape::Box; }

  protected:
    void ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const override;

  private:
    Vec3 size_;
};

}  // namespace gw
