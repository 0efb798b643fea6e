#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace gw {

namespace {
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kEpsilon = 1e-5f;
}  // namespace

CharacterController::CharacterController(float height, float radius, const Vec3& center)
    : height_(std::abs(height)), radius_(std::abs(radius)) {
    SetCenter(center);
}

void CharacterController::SetHeight(float h) {
    height_ = std::abs(h);
    MarkShapeChanged();
}
void CharacterController::SetRadius(float r) {
    radius_ = std::abs(r);
    MarkShapeChanged();
}
void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f);
}
void CharacterController::SetStepOffset(float h) {
    stepOffset_ = std::max(h, 0.0f);
}
void CharacterController::SetSkinWidth(float w) {
    skinWidth_ = std::max(w, 0.0001f);
}
void CharacterController::SetMinMoveDistance(float d) {
    minMoveDistance_ = std::max(d, 0.0f);
}

void CharacterController::ComputeGeometry(ColliderGeometry& g, const Vec3& lossyScale) const {
    // Always upright, whatever the object's rotation.
    g.rotation = Quat{1, 0, 0, 0};
    CapsuleCollider::Compute(g, lossyScale, radius_, height_, 1);
}

bool CharacterController::Walkable(const Vec3& n) const {
    return n.y >= std::cos(slopeLimit_ * math::kDeg2Rad) - kEpsilon;
}

bool CharacterController::SweepTo(Vec3& pos, const Vec3& delta, Vec3& normal) {
    const float len = glm::length(delta);
    if (len < kEpsilon) return false;
    PhysicsWorld& world = engine().ModuleOrCreate<PhysicsWorld>();
    const Vec3 dir = delta / len;
    // Look skinWidth further than the motion: a surface that far ahead is touched already.
    const float reach = len + skinWidth_;
    RaycastHit hit;
    float fraction = 1;
    if (!world.SweepCollider(*this, pos, dir * reach, hit, fraction)) {
        pos += delta;
        return false;
    }
    // Stop short so that skinWidth of air stays between the capsule and the surface.
    const float approach = std::max(-glm::dot(dir, hit.normal), 0.2f);
    const float travel = std::clamp(fraction * reach - skinWidth_ / approach, 0.0f, len);
    pos += dir * travel;
    normal = hit.normal;
    return true;
}

void CharacterController::Slide(Vec3& pos, Vec3 motion, bool horizontal, CollisionFlags& flags) {
    const Vec3 wanted = motion;
    for (int i = 0; i < kSlideIterations && glm::length(motion) > kEpsilon; ++i) {
        const Vec3 before = pos;
        Vec3 n{0, 0, 0};
        if (!SweepTo(pos, motion, n)) return;
        if (Walkable(n))
            flags = flags | CollisionFlags::Below;
        else if (n.y < -0.5f)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
        // A wall stops walking into it without lifting the character up it.
        Vec3 plane = n;
        if (horizontal && !Walkable(n)) {
            plane.y = 0;
            const float l = glm::length(plane);
            if (l < kEpsilon) return;
            plane /= l;
        }
        motion -= pos - before;
        motion -= plane * glm::dot(motion, plane);
        if (horizontal) motion.y = 0;
        // Never slide back against the wanted direction (inner corners).
        if (glm::dot(motion, wanted) <= 0) return;
    }
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (!inWorld()) {
        Log::Warning("Move on the inactive character controller of '{}'", gameObject().name());
        return CollisionFlags::None;
    }
    if (glm::length(motion) < minMoveDistance_) return flags_;
    PhysicsWorld& world = engine().ModuleOrCreate<PhysicsWorld>();
    world.SyncTransforms();
    const Vec3 start = worldGeometry().center;
    Vec3 pos = start;
    CollisionFlags flags = CollisionFlags::None;

    // Every sweep of the move stays within this of the start (the lift, the walk, its slides
    // and the drop, with their skins); the solids there are looked up once.
    struct MoveScope {
        PhysicsWorld& world;
        ~MoveScope() { world.EndMove(); }
    } scope{world};
    world.BeginMove(*this, start, glm::length(motion) + stepOffset_ + 4 * skinWidth_);

    // Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < kRecoverIterations; ++i) {
        const Vec3 push = world.ComputePenetration(*this, pos);
        if (glm::length(push) < kEpsilon) break;
        pos += push;
    }

    const Vec3 up{0, 1, 0};
    const Vec3 horizontal{motion.x, 0, motion.z};
    const float vertical = motion.y;
    Vec3 n{0, 0, 0};

    if (vertical > 0 && SweepTo(pos, up * vertical, n)) flags = flags | CollisionFlags::Above;

    // Lift by the step height before walking, so that low steps pass under the capsule.
    float lifted = 0;
    if (glm::length(horizontal) > kEpsilon && stepOffset_ > 0) {
        const float y0 = pos.y;
        SweepTo(pos, up * stepOffset_, n);
        lifted = pos.y - y0;
    }
    Slide(pos, horizontal, true, flags);

    // Back down by the lift and the downward part of the motion.
    const float drop = lifted + std::max(0.0f, -vertical);
    if (drop > kEpsilon) {
        const Vec3 beforeDrop = pos;
        if (SweepTo(pos, -up * drop, n)) {
            if (Walkable(n)) {
                flags = flags | CollisionFlags::Below;
            } else {
                flags = flags | CollisionFlags::Sides;
                // Too steep to stand on: slide down along it.
                const Vec3 rest = -up * drop - (pos - beforeDrop);
                Slide(pos, rest - n * glm::dot(rest, n), false, flags);
            }
        }
    }
    // Standing still on the ground still counts as grounded.
    if (vertical <= 0 && !Any(flags & CollisionFlags::Below)) {
        RaycastHit hit;
        float fraction = 1;
        const Vec3 probe = -up * (2 * skinWidth_);  // touching within the skin, with room to spare
        if (world.SweepCollider(*this, pos, probe, hit, fraction) && Walkable(hit.normal))
            flags = flags | CollisionFlags::Below;
    }

    const Vec3 moved = pos - start;
    transform().SetPosition(transform().position() + moved);
    const float dt = engine().time().deltaTime;
    velocity_ = dt > 0 ? moved / dt : Vec3{0, 0, 0};
    flags_ = flags;
    isGrounded_ = Any(flags & CollisionFlags::Below);
    // The new place reaches the physics world at its next query or step, which bring every
    // moved collider in line first.
    return flags;
}

}  // namespace gw
