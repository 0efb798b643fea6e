#include "engine/Engine.h"
#include "scenes/Game.h"
#include "scenes/GameSceneBuilders.h"

namespace gw {

void RegisterGameScenes(Engine& engine) {
    engine.scenes().Register("Loading", 0, [](Scene& s) { BuildLoadingScene(s); });
    engine.scenes().Register("MenuGame", 1, [](Scene& s) { BuildMenuScene(s); });
    engine.scenes().Register("Playing", 2, [](Scene& s) { BuildPlayingScene(s); });
    // Not in the menu's flow: tests and playtests load it by name.
    engine.scenes().Register("Sandbox", 3, [](Scene& s) { BuildSandboxScene(s); });
}

}  // namespace gw
