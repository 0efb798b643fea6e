// The level controller's drone steps: sending the drone to a pad from afar, and the first
// door's button pressed that way (the sheriff walks on, the camera returns from cue 2).

#include "enemies/ProccessSheriff.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "level/GameController.h"
#include "player/DroneMovement.h"
#include "player/ProccessPlayer.h"

namespace {
const gw::Vec3 kAboveCharacter{0, 6, 0};
constexpr float kFlightSeconds = 0.5f;
}  // namespace

void GameController::SetDroneMove(gw::Transform* target) {
    if (!drone || !target) {
        gw::Log::Warning("GameController: no drone or pad target to send it to");
        return;
    }
    gw::Transform& body = drone->transform();
    if (ProccessPlayer) body.SetPosition(ProccessPlayer->transform().position() + kAboveCharacter);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Move(body, target->position(), kFlightSeconds)
        .SetEase(gw::Ease::InOutBack);
}

void GameController::OpenDoorDrone1() {
    Run(BlendCamera(1, 0));
    Run(ProccessCam(5, 0, 0));
    if (ProccessSheriff)
        ProccessSheriff->SetOpenDoor1();
    else
        gw::Log::Warning("GameController: no sheriff to walk on from the first door");
    if (ProccessPlayer) ProccessPlayer->StartSequence(ProccessPlayer->ContinueMovePlayer(true, 0));
}
