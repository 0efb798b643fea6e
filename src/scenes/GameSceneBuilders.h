#pragma once
// The builders of the game's code-built scenes.

namespace gw {
class Scene;
}

void BuildLoadingScene(gw::Scene& scene);
void BuildMenuScene(gw::Scene& scene);
// "Playing": every chapter in one scene, restored from the stored save point.
void BuildPlayingScene(gw::Scene& scene);
// "Sandbox": one room with one of each pickup, door, trigger volume and prop, for tests and
// playtests; no menu leads to it.
void BuildSandboxScene(gw::Scene& scene);
