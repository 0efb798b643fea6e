// One frame of the game scene: the sandbox room with every singleton, the HUD and the player
// walking forward under the keyboard axes.
#include <benchmark/benchmark.h>

#include "engine/Services.h"
#include "engine/TestRuntime.h"
#include "scenes/GameSceneBuilders.h"

namespace {

void BM_SandboxFrameWalking(benchmark::State& state) {
    gw::TestRuntime rt;
    rt.engine().ModuleOrCreate<gw::Services>();
    rt.Register("Sandbox", 3, BuildSandboxScene);
    rt.Load("Sandbox");
    rt.AdvanceSeconds(1.5);  // past the start delay and the fade
    rt.SetAxes(0, 1);
    for (auto _ : state) rt.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxFrameWalking);

}  // namespace
