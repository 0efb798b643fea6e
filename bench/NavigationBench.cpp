// Navigation costs: agents re-targeted every physics step (the robot chasing a moving player
// does this), a door opening (only its tiles are rebuilt) and a whole build of a large level,
// built or taken from baked tiles, and the reading of the game's baked tiles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/navigation/NavigationWorld.h"

namespace {

using namespace gw;

// A 40 x 40 room with a grid of pillars and two long walls, about the size of a chapter's hall.
void BuildHall(Scene& s) {
    GameObject& floor = s.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.05f, 0});
    floor.AddComponent<NavMeshWalkable>().SetSize({40, 0.1f, 40});
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            GameObject& p = s.CreateObject("Pillar");
            p.transform().SetPosition({i * 7.0f, 1, j * 7.0f + 3.5f});
            p.AddComponent<NavMeshWalkable>(false).SetSize({1.5f, 2, 1.5f});
        }
    for (float z : {-12.0f, 12.0f}) {
        GameObject& w = s.CreateObject("Wall");
        w.transform().SetPosition({z > 0 ? 4.0f : -4.0f, 1, z});
        w.AddComponent<NavMeshWalkable>(false).SetSize({28, 2, 0.5f});
    }
}

// Deterministic points over the hall.
struct Points {
    unsigned state = 12345;
    Vec3 Next() {
        auto f = [this] {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / float(1 << 24);
        };
        const float x = f() * 36 - 18;
        const float z = f() * 36 - 18;
        return {x, 0, z};
    }
};

void BM_TwentyAgentsRetargetedEveryStep(benchmark::State& state) {
    Engine e;
    std::vector<NavMeshAgent*> agents;
    e.scenes().Register("Hall", 0, [&](Scene& s) {
        BuildHall(s);
        for (int i = 0; i < 20; ++i) {
            GameObject& o = s.CreateObject("Agent");
            o.transform().SetPosition({-17.0f + i * 1.7f, 0, -16});
            agents.push_back(&o.AddComponent<NavMeshAgent>());
        }
    });
    e.scenes().LoadNow("Hall");
    e.Tick(0.02f);
    Points pts;
    for (auto _ : state) {
        // One physics step per frame: every agent gets a new destination, then all move.
        for (NavMeshAgent* a : agents) benchmark::DoNotOptimize(a->SetDestination(pts.Next()));
        e.Tick(0.02f);
    }
    state.SetLabel("per physics step (retarget + move)");
}
BENCHMARK(BM_TwentyAgentsRetargetedEveryStep)->Unit(benchmark::kMicrosecond);

// The robot's case: each agent chases its own target, which moves on at a run (5 units/s)
// every step, so destinations change a little each time.
void BM_TwentyAgentsChasingMovingTargets(benchmark::State& state) {
    Engine e;
    std::vector<NavMeshAgent*> agents;
    e.scenes().Register("Hall", 0, [&](Scene& s) {
        BuildHall(s);
        for (int i = 0; i < 20; ++i) {
            GameObject& o = s.CreateObject("Agent");
            o.transform().SetPosition({-17.0f + i * 1.7f, 0, -16});
            agents.push_back(&o.AddComponent<NavMeshAgent>());
        }
    });
    e.scenes().LoadNow("Hall");
    e.Tick(0.02f);
    float angle = 0;
    for (auto _ : state) {
        angle += 5 * 0.02f / 15;  // along a circle of radius 15
        for (size_t i = 0; i < agents.size(); ++i) {
            const float a = angle + static_cast<float>(i) * 0.3f;
            benchmark::DoNotOptimize(
                agents[i]->SetDestination({15 * std::cos(a), 0, 15 * std::sin(a)}));
        }
        e.Tick(0.02f);
    }
    state.SetLabel("per physics step (retarget + move)");
}
BENCHMARK(BM_TwentyAgentsChasingMovingTargets)->Unit(benchmark::kMicrosecond);

// A door in the hall opening and closing; with a store (range 1) baked from both states first.
void BM_MeshRebuild(benchmark::State& state) {
    Engine e;
    auto store = std::make_shared<NavTileStore>();
    if (state.range(0))
        e.ModuleOrCreate<NavigationWorld>().SetTileStore(store, TileStoreUse::Record);
    GameObject* door = nullptr;
    e.scenes().Register("Hall", 0, [&](Scene& s) {
        BuildHall(s);
        door = &s.CreateObject("Door");
        door->transform().SetPosition({0, 1, 0});
        door->AddComponent<NavMeshWalkable>(false).SetSize({3, 2, 0.3f});
    });
    e.scenes().LoadNow("Hall");
    NavigationWorld& nav = e.ModuleOrCreate<NavigationWorld>();
    nav.EnsureUpToDate();
    if (state.range(0)) {
        for (int i = 0; i < 2; ++i) {
            door->SetActive(!door->activeSelf());
            nav.EnsureUpToDate();
        }
        nav.SetTileStore(store, TileStoreUse::Take);
    }
    const long baked = store->misses();
    for (auto _ : state) {
        door->SetActive(!door->activeSelf());
        nav.EnsureUpToDate();
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["tiles rebuilt"] = nav.lastBuildTileCount();
    state.counters["tiles built"] = static_cast<double>(store->misses() - baked);
}
BENCHMARK(BM_MeshRebuild)->ArgName("baked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A level of 120 x 120 units: nine halls side by side.
void BuildNineHalls(Engine& e) {
    e.scenes().Register("Level", 0, [](Scene& s) {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                GameObject& hall = s.CreateObject("Hall");
                hall.transform().SetPosition({i * 40.0f, 0, j * 40.0f});
                GameObject& floor = s.CreateObject("Floor", &hall.transform());
                floor.transform().SetLocalPosition({0, -0.05f, 0});
                floor.AddComponent<NavMeshWalkable>().SetSize({40, 0.1f, 40});
                for (int k = -2; k <= 2; ++k) {
                    GameObject& p = s.CreateObject("Pillar", &hall.transform());
                    p.transform().SetLocalPosition({k * 7.0f, 1, k * 5.0f + 2});
                    p.AddComponent<NavMeshWalkable>(false).SetSize({1.5f, 2, 1.5f});
                }
            }
    });
    e.scenes().LoadNow("Level");
}

// A whole build of the nine halls, by tile size.
void BM_WholeBuild(benchmark::State& state) {
    Engine e;
    BuildNineHalls(e);
    NavigationWorld& nav = e.ModuleOrCreate<NavigationWorld>();
    NavMeshBuildSettings settings = nav.buildSettings();
    settings.tileSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        nav.SetBuildSettings(settings);  // everything again
        nav.EnsureUpToDate();
    }
    state.counters["tiles"] = nav.tileCount();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_WholeBuild)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// The same whole mesh taken from baked tiles (the game's tile size).
void BM_WholeBuildFromBakedTiles(benchmark::State& state) {
    Engine e;
    auto store = std::make_shared<NavTileStore>();
    NavigationWorld& nav = e.ModuleOrCreate<NavigationWorld>();
    nav.SetTileStore(store, TileStoreUse::Record);
    BuildNineHalls(e);
    nav.EnsureUpToDate();
    nav.SetTileStore(store, TileStoreUse::Take);
    const long baked = store->misses();
    for (auto _ : state) {
        nav.MarkDirty();  // everything again
        nav.EnsureUpToDate();
    }
    state.counters["tiles"] = nav.tileCount();
    state.counters["tiles built"] = static_cast<double>(store->misses() - baked);
}
BENCHMARK(BM_WholeBuildFromBakedTiles)->Unit(benchmark::kMicrosecond);

// Reading the game's baked tiles as it starts (the file read, inflated and checked).
void BM_ReadBakedTiles(benchmark::State& state) {
    std::ifstream in(NavTileStore::DefaultFile(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    size_t tiles = 0;
    for (auto _ : state) {
        auto store = NavTileStore::Parse(file, NavMeshBuildSettings{}, "tiles.bin");
        if (!store) {
            state.SkipWithError("the baked tiles could not be read");
            return;
        }
        tiles = store->size();
        benchmark::DoNotOptimize(store);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadBakedTiles)->Unit(benchmark::kMillisecond);

}  // namespace
