/*
 * Plays an attack by raising one blend shape from 0 to 100 over a second while a single force
 * knocks the body away; whichever component is unset is skipped.
 */
#include "enemies/RaoChanController.h"

#include "engine/core/Engine.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {
constexpr float kBendSeconds = 1.0f;
const gw::Vec3 kKnock{-1000, 300, 0};
}  // namespace

void RaoChanController::SetAttackCua() {
    if (SkinnedMeshRenderer) {
        gw::SkinnedMeshRenderer* mesh = SkinnedMeshRenderer;
        engine().ModuleOrCreate<gw::TweenEngine>().Value(
            *this, 0, 100, kBendSeconds, [mesh](float w) { mesh->SetBlendShapeWeight(0, w); });
    }
    if (rbs) rbs->AddForce(kKnock);
}
