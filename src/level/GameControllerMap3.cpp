// The level controller's entries into chapter three's mini-games: the claw machine on camera 14
// (the character's movement off while it is played) and the balloon gallery on camera 15, whose
// view the drag control then follows.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
        Run(KeepDragControl(kCamGallery));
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

gw::Sequence GameController::KeepDragControl(int id) {
    // Runs after the switch to camera `id` (both wait one frame, this one started later).
    co_await gw::WaitForSeconds(0);
    gw::GameObject* pivot = Camera(0, "GameController.cameras");
    gw::GameObject* view = Camera(id, "GameController.cameras");
    if (!pivot || !view || !view->activeSelf()) co_return;
    // The character's drag control lives on its pivot, camera 0: the pivot stays active so that
    // dragging turns the gallery's view, and the view is switched on again after it so that it
    // stays the live camera.
    pivot->SetActive(true);
    view->SetActive(false);
    view->SetActive(true);
}
