// One frame of the game scene: the sandbox room with every singleton, the HUD and the player
// walking under the keyboard axes, turning so that it circles in the room instead of standing
// against a wall.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "player/PlayerMovement.h"
#include "player/SetCamControl.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace {

void BM_SandboxFrameWalking(benchmark::State& state) {
    gw::TestRuntime rt;
    rt.engine().ModuleOrCreate<gw::Services>();
    rt.Register("Sandbox", 3, BuildSandboxScene);
    rt.Load("Sandbox");
    rt.AdvanceSeconds(1.5);  // past the start delay and the fade
    PlayerMovement* pm = rt.FindComponent<PlayerMovement>();
    SetCamControl* look = nullptr;
    for (SetCamControl* c : rt.engine().FindObjectsOfType<SetCamControl>())
        if (!c->CheckDrone) look = c;
    if (!pm || !look) {
        state.SkipWithError("the sandbox has no player rig");
        return;
    }
    rt.TapKey(gw::KeyCode::A);  // the keyboard drives the character from now on
    rt.SetAxes(0, 1);
    const gw::Vec3 start = pm->transform().position();
    double walked = 0;
    gw::Vec3 last = start;
    for (auto _ : state) {
        // Three degrees a frame: a circle of about five units at walking speed.
        look->tempCamTarget.y += 3.0f;
        rt.Frame();
        const gw::Vec3 p = pm->transform().position();
        walked += glm::length(p - last);
        last = p;
    }
    state.counters["walked_per_frame"] =
        benchmark::Counter(walked / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxFrameWalking);

}  // namespace
