/*
 * Publishes the latest instance to wake and sets its animator's state on request.
 */
#include "player/SetAniDrone.h"

#include "boot/ConstName.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"

SetAniDrone* SetAniDrone::instance = nullptr;

void SetAniDrone::Awake() {
    instance = this;
}

void SetAniDrone::OnDestroy() {
    // A later instance may already hold the pointer, which must then stay.
    if (instance == this) instance = nullptr;
}

void SetAniDrone::setAni() {
    if (Animator)
        Animator->SetInteger(ConstName::Status, 1);
    else
        gw::Log::Warning("SetAniDrone: no animator");
}
