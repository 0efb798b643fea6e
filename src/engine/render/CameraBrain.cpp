/*
 * Chooses the live virtual camera and moves the main camera to its view, blending when the live
 * one changes. Virtual cameras and cameras register themselves, and the brain holds plain pointers
 * paired with a back-pointer in each. Once per frame, after late update, it advances the blend,
 * stores the output and writes it to the main camera. It then finds how far the drawn view must be
 * pulled towards the anchor to stay clear of solid colliders.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace gw {

namespace {

// The clearance's world: the solid colliders of the camera's layers.
class PhysicsClearance : public ClearanceWorld {
  public:
    PhysicsClearance(Engine& engine, LayerMask solid) : engine_(engine), solid_(solid) {}

    bool Overlaps(const Vec3& center, float radius) override {
        return Physics::CheckSphere(engine_, center, radius, solid_);
    }

    std::optional<float> Sweep(const Vec3& origin, float radius, const Vec3& direction,
                               float maxDistance) override {
        RaycastHit hit;
        if (!Physics::SphereCast(engine_, Ray{origin, direction}, radius, hit, maxDistance, solid_))
            return std::nullopt;
        return hit.distance;
    }

  private:
    Engine& engine_;
    LayerMask solid_;
};

}  // namespace

CameraBrain::CameraBrain(Engine& /*engine*/) {}

// Cameras may outlive the brain; clearing their back-pointers stops them from calling into it
// later.
CameraBrain::~CameraBrain() {
    for (VirtualCamera* c : candidates_) c->brain_ = nullptr;
    for (Camera* c : cameras_) c->brain_ = nullptr;
}

void CameraBrain::AddCandidate(VirtualCamera& c) {
    // Renewed even for a camera already listed, so adding it again makes it the most recent and
    // therefore live.
    c.activation_ = ++activations_;
    if (c.brain_ == this) return;
    c.brain_ = this;
    candidates_.push_back(&c);
}

void CameraBrain::RemoveCandidate(VirtualCamera& c) {
    c.activation_ = 0;
    c.brain_ = nullptr;
    std::erase(candidates_, &c);
}

void CameraBrain::AddCamera(Camera& c) {
    if (c.brain_ == this) return;
    c.brain_ = this;
    cameras_.push_back(&c);
}

void CameraBrain::RemoveCamera(Camera& c) {
    c.brain_ = nullptr;
    std::erase(cameras_, &c);
}

VirtualCamera* CameraBrain::liveCamera() const {
    VirtualCamera* best = nullptr;
    // The latest activation wins. When that camera is removed, the one activated before it among
    // those still listed takes over.
    for (VirtualCamera* c : candidates_)
        if (!best || c->activation_ > best->activation_) best = c;
    return best;
}

Camera* CameraBrain::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

float CameraBrain::blendProgress() const {
    if (!blending_ || duration_ <= 0) return 1.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

CameraState CameraBrain::Blend(const CameraState& a, const CameraState& b, float t) {
    return CameraState{a.position + (b.position - a.position) * t,
                       math::Slerp(a.rotation, b.rotation, t),
                       math::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

void CameraBrain::AfterLateUpdate(float dt) {
    VirtualCamera* live = liveCamera();
    if (!live) return;  // nothing to show: the view stays where it was
    if (live != live_.get()) {
        const float blendTime = std::max(0.0f, defaultBlendTime);
        // The very first view has nothing to blend from, so it cuts, as does a blend time of zero
        // or less.
        if (hasOutput_ && blendTime > 0) {
            // From the previous camera as it moves on, unless a blend was under way: then from
            // the view it had reached.
            from_ = blending_ ? nullptr : live_.get();
            // This snapshot is the starting view whenever `from_` is null, as when one blend
            // interrupts another, so the picture does not jump.
            fromState_ = output_;
            blending_ = true;
            elapsed_ = 0;
            duration_ = blendTime;
        } else {
            blending_ = false;
            from_ = nullptr;
        }
        live_ = live;
    } else if (blending_) {
        elapsed_ += dt;
        if (elapsed_ >= duration_) {
            // When the time is up the blend ends before the output is computed, so this same frame
            // already shows the target exactly.
            blending_ = false;
            from_ = nullptr;
        }
    }

    const CameraState to = live->State();
    if (blending_) {
        // The starting view follows the old camera while it exists; if it goes away, the last
        // state read stays in use.
        if (const VirtualCamera* f = from_.get()) fromState_ = f->State();
        float t = blendProgress();
        // Slow at both ends: 0.25 becomes about 0.16, while 0.5 stays 0.5.
        if (blendCurve == CameraBlendCurve::EaseInOut) t = t * t * (3 - 2 * t);
        output_ = Blend(fromState_, to, t);
    } else {
        output_ = to;
    }
    hasOutput_ = true;

    if (Camera* cam = mainCamera()) {
        cam->transform().SetPositionAndRotation(output_.position, output_.rotation);
        cam->fieldOfView = output_.fieldOfView;
        UpdateDrawnView(*cam, dt);
    }
}

void CameraBrain::UpdateDrawnView(Camera& cam, float dt) {
    VirtualCamera* live = live_.get();
    // While blending, or when the live camera names no layers to keep clear of, the picture is
    // drawn from the camera's own place.
    if (blending_ || !live || live->clearOf == LayerMask::Nothing()) {
        cam.ResetDrawnView();
        clearedFor_ = nullptr;
        shownArm_ = -1;
        return;
    }
    // An arm length eased for another camera's anchor means nothing here, so it is discarded when
    // the live camera changes.
    if (clearedFor_.get() != live) {
        clearedFor_ = live;
        shownArm_ = -1;
    }
    const Vec3 anchor = live->AnchorPoint(output_.position);
    const ClearanceLens lens{output_.fieldOfView, cam.aspect(), cam.nearClipPlane};
    PhysicsClearance world(cam.engine(), live->clearOf);
    const ClearArm arm = FindClearArm(world, anchor, output_.position, lens, clearance);
    shownArm_ = EaseArm(shownArm_, arm.length, dt, clearance);
    // The offset is relative to the output position the main camera was just given. With the
    // anchor at z 0, the camera at z -5 and an arm of 3 shown, the frame is drawn from z -3, an
    // offset of +2.
    cam.SetDrawnView(anchor + arm.direction * shownArm_ - output_.position, arm.radius);
}

}  // namespace gw
