// The core frame loop: the cost of one engine frame with many updating components, with many
// sequences that wait, and with many components that have no per-frame work.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace gw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Ticker : Component {
    GW_COMPONENT(Ticker, Component);

    // Borrowed, not owned: all 1000 tickers of the benchmark add to the same local int, so one
    // frame raises it by 1000.
    int* counter;
    explicit Ticker(int* c) : counter(c) {}
    void Update() override { ++*counter; }
};

// Wakes and starts like any script, and has nothing to do from frame to frame.
struct Idle : Component {
    GW_COMPONENT(Idle, Component);

    int* started;
    explicit Idle(int* s) : started(s) {}
    void Start() override { ++*started; }
};

struct Waiter : Component {
    GW_COMPONENT(Waiter, Component);

    // 1e9 seconds is about 6e10 frames at 60 Hz, so no wait ends during a run and the timed loop
    // measures waiting alone.
    Sequence WaitLong() { co_await WaitForSeconds(1e9); }
};

void BM_FrameWith1000UpdatingComponents(benchmark::State& state) {
    Engine e;
    int counter = 0;
    e.scenes().Register("S", 0, [&](Scene& s) {
        for (int i = 0; i < 1000; ++i) s.CreateObject("o").AddComponent<Ticker>(&counter);
    });
    e.scenes().LoadNow("S");
    e.Tick(kFrame);  // Start calls
    for (auto _ : state) e.Tick(kFrame);
    benchmark::DoNotOptimize(counter);
    // Counts component updates, not frames, so the reported rate is per component.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingComponents);

void BM_FrameWith10000WaitingSequences(benchmark::State& state) {
    Engine e;
    e.scenes().Register("S", 0, [&](Scene& s) {
        for (int i = 0; i < 100; ++i) s.CreateObject("o").AddComponent<Waiter>();
    });
    e.scenes().LoadNow("S");
    for (Waiter* w : e.FindObjectsOfType<Waiter>())
        for (int i = 0; i < 100; ++i) w->StartSequence(w->WaitLong());
    e.Tick(kFrame);
    for (auto _ : state) e.Tick(kFrame);
    state.counters["running"] = e.sequences().RunningCount();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000WaitingSequences);

void BM_FrameWith10000IdleComponents(benchmark::State& state) {
    Engine e;
    int started = 0;
    e.scenes().Register("S", 0, [&](Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            GameObject& o = s.CreateObject("o");
            for (int j = 0; j < 10; ++j) o.AddComponent<Idle>(&started);
        }
    });
    e.scenes().LoadNow("S");
    e.Tick(kFrame);  // Start calls
    for (auto _ : state) e.Tick(kFrame);
    state.counters["started"] = started;
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000IdleComponents);

}  // namespace
