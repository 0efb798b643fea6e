#include "engine/Engine.h"
#include "scenes/Game.h"

namespace gw {

// The scenes' contents are built by the boot, menu and game-scene builders; until those exist the
// scenes are empty rooms the flow can still pass through.
void RegisterGameScenes(Engine& engine) {
    engine.scenes().Register("Loading", 0, [](Scene&) {});
    engine.scenes().Register("MenuGame", 1, [](Scene&) {});
    engine.scenes().Register("Playing", 2, [](Scene&) {});
}

}  // namespace gw
