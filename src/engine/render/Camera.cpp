/*
 * Converts between screen, viewport and world coordinates for a perspective camera and keeps a
 * separate view for drawing. Enabling registers the camera with the engine's camera brain, which
 * sets its pose and its drawn view. The conversions use the camera's own transform, while the
 * drawn getters add the offset and clear radius last set.
 */
#include "engine/render/Camera.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraClearance.h"

namespace gw {

// A camera may be destroyed while still registered; leaving the brain's list here keeps it from
// holding a dangling pointer.
Camera::~Camera() {
    if (brain_) brain_->RemoveCamera(*this);
}

Camera* Camera::main(Engine& engine) {
    CameraBrain* brain = engine.GetModule<CameraBrain>();
    return brain ? brain->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    engine().ModuleOrCreate<CameraBrain>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (brain_) brain_->RemoveCamera(*this);
}

Vec2 Camera::ScreenSize() const {
    // A camera outside a scene does not ask for the engine's input and assumes 1280 by 720.
    const Vec2 s = gameObject().inScene() ? engine().input().screenSize() : Vec2{1280, 720};
    return Vec2{s.x > 0 ? s.x : 1.0f, s.y > 0 ? s.y : 1.0f};
}

float Camera::aspect() const {
    const Vec2 s = ScreenSize();
    return s.x / s.y;
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // At depth 1 the half height is the tangent of half the field of view, so scaling this vector
    // by the near distance lands on the near plane. Viewport (0.5, 0.5) gives (0, 0, 1), straight
    // ahead.
    const Vec3 local{(2 * viewport.x - 1) * t * aspect(), (2 * viewport.y - 1) * t, 1.0f};
    const Quat rot = transform().rotation();
    return Ray{transform().position() + rot * (local * nearClipPlane), glm::normalize(rot * local)};
}

Vec2 Camera::ScreenToViewportPoint(const Vec2& screen) const {
    return screen / ScreenSize();
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // A point level with the camera has no projection; the centre is returned instead of dividing
    // by nearly zero.
    if (std::abs(local.z) < 1e-6f) return Vec3{0.5f, 0.5f, local.z};
    // Behind the camera the negative depth mirrors x and y, so callers must check z before using
    // them.
    const float x = local.x / (local.z * t * aspect());
    const float y = local.y / (local.z * t);
    return Vec3{(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec2 s = ScreenSize();
    return Vec3{v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    const Vec3 local{(2 * viewport.x - 1) * t * aspect() * viewport.z,
                     (2 * viewport.y - 1) * t * viewport.z, viewport.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::drawnPosition() const {
    return hasDrawnView_ ? transform().position() + drawnOffset_ : transform().position();
}

float Camera::drawnNearClip() const {
    if (!hasDrawnView_) return nearClipPlane;
    const ClearanceTuning tuning = brain_ ? brain_->clearance : ClearanceTuning{};
    return ClearNearClip(clearRadius_, ClearanceLens{fieldOfView, aspect(), nearClipPlane}, tuning);
}

void Camera::SetDrawnView(const Vec3& offset, float clearRadius) {
    hasDrawnView_ = true;
    drawnOffset_ = offset;
    // A negative radius is stored as zero.
    clearRadius_ = std::max(clearRadius, 0.0f);
}

void Camera::ResetDrawnView() {
    hasDrawnView_ = false;
    drawnOffset_ = Vec3{0, 0, 0};
    clearRadius_ = 0;
}

}  // namespace gw
