#include "engine/core/Engine.h"
#include "scenes/Game.h"
#include "scenes/GameSceneBuilders.h"

namespace gw {

namespace {

// Every scene of the game starts with game time running: a freeze left by the scene before (a
// pause landing in the frame its load was asked for) would stop every timed step of the new one
// before its first screen came.
SceneBuilder StartsRunning(void (*build)(Scene&)) {
    return [build](Scene& s) {
        s.engine().time().timeScale = 1;
        build(s);
    };
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.scenes().Register("Loading", 0, StartsRunning(&BuildLoadingScene));
    engine.scenes().Register("MenuGame", 1, StartsRunning(&BuildMenuScene));
    engine.scenes().Register("Playing", 2, StartsRunning(&BuildPlayingScene));
    // Not in the menu's flow: tests and playtests load it by name.
    engine.scenes().Register("Sandbox", 3, StartsRunning(&BuildSandboxScene));
}

}  // namespace gw
