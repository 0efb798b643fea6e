#pragma once
// Moves an upright capsule through the level with collision, without being pushed by anything:
// `Move` sweeps the capsule along the motion, slides along what it meets, climbs steps up to
// `stepOffset` high and walkable slopes up to `slopeLimit`, and keeps `skinWidth` of air
// between itself and the surfaces. It is also a solid collider: rays, triggers and rigid bodies
// meet it.

#include "engine/physics/Collider.h"

namespace gw {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterController : public Collider {
    GW_COMPONENT(CharacterController, Collider);

  public:
    CharacterController(float height = 2.0f, float radius = 0.5f,
                        const Vec3& center = Vec3{0, 0, 0});

    // Moves by `motion` (world units) at once; returns what the capsule touched on the way.
    CollisionFlags Move(const Vec3& motion);

    bool isGrounded() const { return isGrounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Velocity of the last move (its displacement over the frame time).
    const Vec3& velocity() const { return velocity_; }

    float height() const { return height_; }
    void SetHeight(float h);
    float radius() const { return radius_; }
    void SetRadius(float r);
    // Steepest walkable slope in degrees.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float h);
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w);
    // Moves shorter than this are not made.
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float d);

    ColliderShape shapeType() const override { return ColliderShape::Capsule; }

  protected:
    void ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const override;

  private:
    bool Walkable(const Vec3& normal) const;
    // Sweeps from `pos` by `delta`; moves `pos` to where the capsule stops, `skinWidth` short
    // of what it met. Returns whether it met something (its normal in `normal`).
    bool SweepTo(Vec3& pos, const Vec3& delta, Vec3& normal);
    void Slide(Vec3& pos, Vec3 motion, bool horizontal, CollisionFlags& flags);

    float height_;
    float radius_;
    float slopeLimit_ = 45;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0;
    bool isGrounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace gw
