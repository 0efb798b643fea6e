// The tween engine's pass over many running tweens, and the same work done with tweeny, a
// popular header-only tweening library, for scale.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/motion/TweenEngine.h"

// tweeny is a benchmark-only dependency; Debian installs it under tweeny/.
#if __has_include(<tweeny.h>)
#include <tweeny.h>
#define GW_HAVE_TWEENY 1
#elif __has_include(<tweeny/tweeny.h>)
#include <tweeny/tweeny.h>
#define GW_HAVE_TWEENY 1
#endif

using namespace gw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 10000;

struct World {
    Engine e;
    TweenEngine& tweens = e.ModuleOrCreate<TweenEngine>();
    GameObject* root = nullptr;
    std::vector<GameObject*> objects;

    explicit World(int objectCount) {
        e.scenes().Register("S", 0, [&](Scene& s) {
            root = &s.CreateObject("root");
            for (int i = 0; i < objectCount; ++i) objects.push_back(&s.CreateObject("o"));
        });
        e.scenes().LoadNow("S");
    }
    // Past the frame in which the tweens were made, so that the pass steps them.
    void Prime() { e.Tick(kFrame); }
};

void BM_Tweens10000FloatValues(benchmark::State& state) {
    World w(0);
    const int count = static_cast<int>(state.range(0));
    std::vector<float> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        w.tweens.Value(*w.root, 0, 1, 1.0f, [p = &out[static_cast<size_t>(i)]](float v) { *p = v; })
            .SetLoops(-1);
    w.Prime();
    for (auto _ : state) w.tweens.AfterSequences(kFrame);
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Tweens10000FloatValues)->Arg(1000)->Arg(kTweens);

void BM_Tweens10000Moves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World w(count);
    for (GameObject* o : w.objects)
        w.tweens.Move(o->transform(), Vec3{1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    w.Prime();
    for (auto _ : state) w.tweens.AfterSequences(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Tweens10000Moves)->Arg(1000)->Arg(kTweens);

// The whole frame around the same moves: what a scene full of tweens costs the game.
void BM_FrameWith10000MoveTweens(benchmark::State& state) {
    World w(kTweens);
    for (GameObject* o : w.objects)
        w.tweens.Move(o->transform(), Vec3{1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    w.Prime();
    for (auto _ : state) w.e.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWith10000MoveTweens);

// Side by side: 10,000 float tweens from 0 to 1 over 1 s with out-quad easing, stepped at 60 Hz
// and restarted when they end.
void BM_Compare_Ours10000OutQuad(benchmark::State& state) {
    World w(0);
    std::vector<float> out(kTweens);
    for (int i = 0; i < kTweens; ++i)
        w.tweens.Value(*w.root, 0, 1, 1.0f, [p = &out[static_cast<size_t>(i)]](float v) { *p = v; })
            .SetEase(Ease::OutQuad)
            .SetLoops(-1);
    w.Prime();
    for (auto _ : state) w.tweens.AfterSequences(kFrame);
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Compare_Ours10000OutQuad);

#ifdef GW_HAVE_TWEENY
void BM_Compare_Tweeny10000OutQuad(benchmark::State& state) {
    // tweeny counts time in whole units: one unit per 60 Hz frame, 60 units per second.
    std::vector<tweeny::tween<float>> tw;
    tw.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        tw.push_back(tweeny::from(0.0f).to(1.0f).during(60).via(tweeny::easing::quadraticOut));
    std::vector<float> out(kTweens);
    for (auto _ : state) {
        for (size_t i = 0; i < tw.size(); ++i) {
            if (tw[i].progress() >= 1.0f) tw[i].seek(0);
            out[i] = tw[i].step(1);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Compare_Tweeny10000OutQuad);
#endif

}  // namespace
