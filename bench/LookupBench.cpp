// Lookups over many objects: FindObjectsOfType while the scenes keep their structure (the
// remembered list), and the walk it takes after each change; GetComponentsInChildren over a
// tree in which few objects carry the class asked for.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace gw;

namespace {

struct Rare : Component {
    GW_COMPONENT(Rare, Component);
};
struct Common : Component {
    GW_COMPONENT(Common, Component);
};
struct Other : Component {
    GW_COMPONENT(Other, Component);
};

// 2000 objects in trees of 20, each with two components; one in 200 carries a Rare.
void BuildLevel(Scene& s) {
    for (int t = 0; t < 100; ++t) {
        GameObject& root = s.CreateObject("root");
        for (int i = 0; i < 20; ++i) {
            GameObject& g = i == 0 ? root : root.CreateChild("child");
            g.AddComponent<Common>();
            g.AddComponent<Other>();
            if ((t * 20 + i) % 200 == 7) g.AddComponent<Rare>();
        }
    }
}

struct Level {
    Engine engine;
    Level() {
        engine.scenes().Register("S", 0, BuildLevel);
        engine.scenes().LoadNow("S");
    }
};

void BM_FindObjectsOfTypeUnchanged(benchmark::State& state) {
    Level l;
    for (auto _ : state) benchmark::DoNotOptimize(l.engine.FindObjectsOfType<Rare>());
}
BENCHMARK(BM_FindObjectsOfTypeUnchanged);

void BM_FindObjectsOfTypeAfterEachChange(benchmark::State& state) {
    Level l;
    GameObject* first = l.engine.FindPath("root");
    int n = 0;
    for (auto _ : state) {
        first->SetName((++n % 2) ? "root" : "renamed");
        benchmark::DoNotOptimize(l.engine.FindObjectsOfType<Rare>());
    }
}
BENCHMARK(BM_FindObjectsOfTypeAfterEachChange);

void BM_GetComponentsInChildrenOfARareClass(benchmark::State& state) {
    Level l;
    const auto& roots = l.engine.scenes().activeScene()->roots();
    std::vector<Rare*> out;
    for (auto _ : state) {
        out.clear();
        for (const auto& r : roots) r->GetComponentsInChildren<Rare>(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GetComponentsInChildrenOfARareClass);

}  // namespace
