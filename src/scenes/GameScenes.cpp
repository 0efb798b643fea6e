#include "engine/Engine.h"
#include "scenes/Game.h"
#include "scenes/GameSceneBuilders.h"

namespace gw {

// "Playing" stays an empty room until the game scene's builder exists; the flow can still pass
// through it.
void RegisterGameScenes(Engine& engine) {
    engine.scenes().Register("Loading", 0, [](Scene& s) { BuildLoadingScene(s); });
    engine.scenes().Register("MenuGame", 1, [](Scene& s) { BuildMenuScene(s); });
    engine.scenes().Register("Playing", 2, [](Scene&) {});
}

}  // namespace gw
