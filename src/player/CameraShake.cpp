/*
 * Offers the current shaker through a static pointer, set in Awake.
 */
#include "player/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/motion/TweenEngine.h"

CameraShake* CameraShake::instance = nullptr;

void CameraShake::Awake() {
    instance = this;
}

void CameraShake::OnDestroy() {
    // Cleared only if it still points here, so destroying an older shaker does not drop a newer
    // one.
    if (instance == this) instance = nullptr;
}

void CameraShake::ShakeCamera() {
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .ShakePosition(transform(), 2.0f, 2.0f, 10, 90.0f, false, true)
        .SetEase(gw::Ease::InOutSine);
}
