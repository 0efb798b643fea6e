// The level controller's cut-scene schedules. Each schedule starts its steps together as
// independent timed sequences on the controller; none waits for another and none cancels
// another, so two schedules started close together both run to the end and the last switch
// wins. Camera numbers: 0 the character, 1 the drone, 4 and 5 chapter one's first two cues,
// 11 and 12 chapter two's cue, 16 the water puzzle, 17 and 18 mini-game three, 19 a pillar.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/render/VirtualCamera.h"
#include "level/GameController.h"
#include "level/LevelEvents.h"
#include "level/LevelHud.h"
#include "player/ProccessPlayer.h"
#include "player/SetCamControl.h"

namespace {

// Freeze now and release after `release` seconds.
void FreezeFor(ProccessPlayer* player, float release) {
    if (!player) {
        gw::Log::Warning("GameController: no player events, the cut-scene does not freeze");
        return;
    }
    player->StartSequence(player->ContinueMovePlayer(false, 0));
    player->StartSequence(player->ContinueMovePlayer(true, release));
}

}  // namespace

void GameController::ProccessPlayer1() {
    Run(BlendCamera(0, 2));
    Run(BlendCamera(6, 0));
    Run(ProccessCam(0, 4, 0));
    Run(ProccessCam(4, 0, 4));
}

void GameController::ProccessPlayer2() {
    Run(BlendCamera(0, 1));
    Run(ProccessCam(0, 5, 0));
}

void GameController::ProccessPlayer2Up() {
    Run(BlendCamera(1, 0));
    Run(ProccessCam(5, 0, 0));
}

void GameController::ProccessMap2_1() {
    Run(BlendCamera(0, 0.5f));
    Run(BlendCamera(6, 0));
    Run(ProccessCam(0, 11, 0));
    Run(ProccessCam(11, 12, 0.5f));
    Run(ProccessCam(12, 11, 5));
    Run(ProccessCam(11, 0, 5.5f));
}

void GameController::SetCamMap3() {
    FreezeFor(ProccessPlayer, 2);
    Run(BlendCamera(0, 0.5f));
    Run(BlendCamera(2, 0));
    Run(ProccessCam(0, 16, 0));
    Run(ProccessCam(16, 0, 1.5f));
}

void GameController::SetCamMinigame3() {
    FreezeFor(ProccessPlayer, 2.4f);
    Run(BlendCamera(0, 0.3f));
    Run(BlendCamera(2.4f, 0));
    Run(ProccessCam(0, 17, 0));
    Run(ProccessCam(17, 18, 1));
    Run(ProccessCam(18, 0, 2));
}

void GameController::SetCamMinigame1() {
    Run(BlendCamera(0, 0.5f));
    Run(BlendCamera(2.3f, 0));
    if (CheckPlayer) {
        FreezeFor(ProccessPlayer, 1.3f);
        Run(ProccessCam(0, 19, 0));
        Run(ProccessCam(19, 0, 1.7f));
        return;
    }
    LevelEvents* events = Events();
    if (events) events->RunSequence(events->SetPlayerActive(true, 0));
    Run(ProccessCam(1, 19, 0));
    Run(ProccessCam(19, 1, 1.7f));
    if (events) events->RunSequence(events->SetPlayerActive(false, 2));
}

gw::Sequence GameController::SetShowCam3(float start, float finish, bool callback) {
    co_await gw::WaitForSeconds(1.5f);
    if (!VirtualCamera) {
        gw::Log::Warning("GameController: no camera to zoom");
        co_return;
    }
    const gw::Ref<gw::VirtualCamera> lens(VirtualCamera);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Value(*this, start, finish, 0.5f,
               [lens](float fov) {
                   if (gw::VirtualCamera* l = lens.get()) l->fieldOfView = fov;
               })
        .OnComplete([this, callback] {
            if (callback) {
                Run(SetShowCam3(20, 50, false));
            } else if (LevelHud* ui = Hud()) {
                ui->RunSequence(ui->SetFire(true, 1, 0));
            }
        });
}

gw::Sequence GameController::SetCamTarget(float time, int id, float a_x, float a_y, float) {
    co_await gw::WaitForSeconds(time);
    gw::GameObject* cam = Camera(id, "GameController.cameras");
    if (!setCam || !cam) {
        gw::Log::Warning("GameController: no camera control or camera {} to follow", id);
        co_return;
    }
    setCam->camTarget = &cam->transform();
    setCam->tempCamTarget = {a_x, a_y};
}
