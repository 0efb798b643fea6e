/*
 * Works out the view a virtual camera wants and keeps its registration with the brain in step with
 * being enabled.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/CameraBrain.h"

namespace gw {

VirtualCamera::~VirtualCamera() {
    // The brain lists candidates by raw pointer, so this one must leave before it dies.
    if (brain_) brain_->RemoveCandidate(*this);
}

CameraState VirtualCamera::State() const {
    CameraState s;
    const GameObject* f = follow.get();
    // The offset is added along world axes, unlike anchorOffset, which goes through the anchor's
    // transform.
    s.position = f ? f->transform().position() + followOffset : transform().position();
    const GameObject* l = lookAt.get();
    const Vec3 toTarget = l ? l->transform().position() - s.position : Vec3{0, 0, 0};
    // With no target, or one at the camera's position, there is no direction to face, so the
    // object's own rotation is used.
    s.rotation =
        glm::length(toTarget) > 1e-5f ? math::LookRotation(toTarget) : transform().rotation();
    s.fieldOfView = fieldOfView;
    return s;
}

Vec3 VirtualCamera::AnchorPoint(const Vec3& cameraPosition) const {
    const GameObject* a = clearanceAnchor.get();
    return a ? a->transform().TransformPoint(anchorOffset) : cameraPosition;
}

void VirtualCamera::OnEnable() {
    engine().ModuleOrCreate<CameraBrain>().AddCandidate(*this);
}

void VirtualCamera::OnDisable() {
    if (brain_) brain_->RemoveCandidate(*this);
}

}  // namespace gw
