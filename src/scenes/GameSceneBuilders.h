#pragma once
// The builders of the game's code-built scenes.

namespace gw {
class Scene;
}

void BuildLoadingScene(gw::Scene& scene);
void BuildMenuScene(gw::Scene& scene);
