// The steps of the HUD that reach into the player rig: freezing and releasing the character for
// the tutorials, the interaction ray's per-frame test, and hiding the character at game over.

#include "engine/Log.h"
#include "ui/UiManager.h"

void UiManager::FreezePlayer(bool release) {
    gw::Log::Warning(
        "UiManager: the player rig is not in this build; ContinueMovePlayer({}, 0) "
        "skipped",
        release);
}

void UiManager::SetRayCastRunning(bool run) {
    gw::Log::Warning("UiManager: the interaction ray is not in this build; IsRun = {} skipped",
                     run);
}

void UiManager::HidePlayer() {
    gw::Log::Warning("UiManager: the player rig is not in this build; nothing to hide");
}
