// The steps of the HUD that reach into the player rig: freezing and releasing the character for
// the tutorials, the interaction ray's per-frame test, and hiding the character at game over.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/GameController.h"
#include "player/ProccessPlayer.h"
#include "player/ProccessRayCast.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

ProccessPlayer* PlayerEvents() {
    return GameController::ins ? GameController::ins->ProccessPlayer : nullptr;
}

}  // namespace

void UiManager::FreezePlayer(bool release) {
    ProccessPlayer* player = PlayerEvents();
    if (!player) {
        gw::Log::Warning("UiManager: no player to {}", release ? "release" : "freeze");
        return;
    }
    player->StartSequence(player->ContinueMovePlayer(release, 0));
}

void UiManager::SetRayCastRunning(bool run) {
    ProccessRayCast* ray = GameController::ins ? GameController::ins->ProccessRayCast : nullptr;
    if (!ray && EventUi::instance) ray = EventUi::instance->ProccessRayCast;
    if (!ray) {
        gw::Log::Warning("UiManager: no interaction ray to {}", run ? "restart" : "stop");
        return;
    }
    ray->IsRun = run;
}

void UiManager::HidePlayer() {
    if (ProccessPlayer* player = PlayerEvents())
        player->gameObject().SetActive(false);
    else
        gw::Log::Warning("UiManager: no player to hide at game over");
}
