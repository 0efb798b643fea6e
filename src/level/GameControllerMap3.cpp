// The level controller's entries into chapter three's mini-games: the claw machine on camera 14
// (the character's movement off while it is played) and the balloon gallery on camera 15, whose
// view the drag control then follows.

#include "engine/Log.h"
#include "level/GameController.h"
#include "player/PlayerMovement.h"

namespace {
constexpr int kCamClaw = 14;
constexpr int kCamGallery = 15;
constexpr float kGalleryPitch = -8.198f;
}  // namespace

void GameController::SetMiniGame3(bool status) {
    if (playerMovement) playerMovement->canMove = !status;
    if (status) {
        Run(BlendCamera(0, 0.5f));
        Run(ProccessCam(0, kCamClaw, 0));
    } else {
        Run(BlendCamera(0.5f, 0));
        Run(ProccessCam(kCamClaw, 0, 0));
    }
    if (playerMovement)
        playerMovement->setMove();
    else
        gw::Log::Warning("GameController: no player movement for the claw machine");
}

void GameController::SetMiniGame4(bool status) {
    if (status) {
        Run(BlendCamera(0, 0.5f));
        Run(ProccessCam(0, kCamGallery, 0));
        Run(SetCamTarget(0.6f, kCamGallery, kGalleryPitch, 0, 0));
    } else {
        Run(BlendCamera(0.5f, 0));
        Run(ProccessCam(kCamGallery, 0, 0));
        Run(SetCamTarget(0, 0, 0, 0, 0));
    }
    if (playerMovement)
        playerMovement->setMove();
    else
        gw::Log::Warning("GameController: no player movement for the gallery");
}
