// One frame of the game scene: the sandbox room with every singleton, the HUD and the player
// walking under the keyboard axes, turning so that it circles in the room instead of standing
// against a wall.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "ChapterPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "player/PlayerMovement.h"
#include "player/SetCamControl.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace {

struct SandboxWalk {
    gw::TestRuntime rt;
    PlayerMovement* pm = nullptr;
    SetCamControl* look = nullptr;
    gw::Vec3 last{};
    std::map<std::string, double> counts;

    gw::TestRuntime& runtime() { return rt; }

    std::string Start() {
        rt.engine().ModuleOrCreate<gw::Services>();
        rt.Register("Sandbox", 3, BuildSandboxScene);
        rt.Load("Sandbox");
        rt.AdvanceSeconds(1.5);  // past the start delay and the fade
        pm = rt.FindComponent<PlayerMovement>();
        for (SetCamControl* c : rt.engine().FindObjectsOfType<SetCamControl>())
            if (!c->CheckDrone) look = c;
        if (!pm || !look) return "the sandbox has no player rig";
        rt.TapKey(gw::KeyCode::A);  // the keyboard drives the character from now on
        rt.SetAxes(0, 1);
        last = pm->transform().position();
        return {};
    }

    void Frame() {
        // Three degrees a frame: a circle of about five units at walking speed.
        look->tempCamTarget.y += 3.0f;
        rt.Frame();
        const gw::Vec3 p = pm->transform().position();
        counts["walked_per_frame"] += glm::length(p - last);
        last = p;
    }
};

void BM_SandboxFrameWalking(benchmark::State& state) {
    gwbench::MeasurePlay<SandboxWalk>(state);
}
BENCHMARK(BM_SandboxFrameWalking);

}  // namespace
