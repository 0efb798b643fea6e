// One physics step of a level-sized world: 500 colliders, of which 50 move every step; and a
// room full of trigger volumes resting on walls and floors, with a walker and a few movers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace {

using namespace gw;

// A 20 x 20 grid of level pieces (boxes, spheres, capsules; every eighth a trigger) and 50
// movers (half of them triggers) circling through it.
struct World {
    World() {
        engine.scenes().Register("Bench", 0, [this](Scene& s) {
            for (int i = 0; i < 450; ++i) {
                GameObject& o = s.CreateObject("piece");
                o.transform().SetPosition({(i % 20) * 3.0f, 0, (i / 20) * 3.0f});
                Collider* c = nullptr;
                switch (i % 3) {
                    case 0:
                        c = &o.AddComponent<BoxCollider>(Vec3{2, 1, 2});
                        break;
                    case 1:
                        c = &o.AddComponent<SphereCollider>(0.8f);
                        break;
                    default:
                        c = &o.AddComponent<CapsuleCollider>(0.4f, 2.0f);
                        break;
                }
                c->SetIsTrigger(i % 8 == 0);
            }
            for (int i = 0; i < 50; ++i) {
                GameObject& o = s.CreateObject("mover");
                o.AddComponent<SphereCollider>(0.6f).SetIsTrigger(i % 2 == 0);
                movers.push_back(&o.transform());
            }
        });
        engine.scenes().LoadNow("Bench");
        world = &engine.ModuleOrCreate<PhysicsWorld>();
    }
    void Move() {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float a = frame * 0.02f + static_cast<float>(i);
            movers[i]->SetPosition({30 + 25 * std::cos(a), 0.5f, 30 + 25 * std::sin(a * 0.7f)});
        }
    }
    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<Transform*> movers;
    int frame = 0;
};

void BM_PhysicsStep500Colliders50Moving(benchmark::State& state) {
    World w;
    for (int i = 0; i < 50; ++i) {  // warm the pair cache
        w.Move();
        w.world->FixedStep(0.02f);
    }
    for (auto _ : state) {
        w.Move();
        w.world->FixedStep(0.02f);
    }
    state.counters["triggerPairs"] = w.world->triggerPairCount();
}
BENCHMARK(BM_PhysicsStep500Colliders50Moving)->Unit(benchmark::kMicrosecond);

// Takes the two ends of an overlap, as most of the game's trigger scripts do.
struct Doorway : Component {
    GW_COMPONENT(Doorway, Component);

    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int enters = 0, exits = 0;
};

// A chapter-sized level: a floor of 200 tiles, 100 walls, and 150 trigger volumes that sit on
// the tiles and against the walls (so each one always overlaps a few solids and some overlap
// each other). A character controller walks a loop through them and 5 trigger sensors circle.
struct TriggerRoom {
    TriggerRoom() {
        engine.scenes().Register("Room", 0, [this](Scene& s) {
            for (int i = 0; i < 200; ++i) {
                GameObject& o = s.CreateObject("tile");
                o.transform().SetPosition({(i % 20) * 2.0f, -0.5f, (i / 20) * 2.0f});
                o.AddComponent<BoxCollider>(Vec3{2, 1, 2});
            }
            for (int i = 0; i < 100; ++i) {
                GameObject& o = s.CreateObject("wall");
                o.transform().SetPosition({(i % 10) * 4.0f + 1, 1.5f, (i / 10) * 2.0f});
                o.AddComponent<BoxCollider>(Vec3{0.2f, 3, 2});
            }
            for (int i = 0; i < 150; ++i) {
                GameObject& o = s.CreateObject("volume");
                o.transform().SetPosition({(i % 15) * 2.6f + 0.3f, 1, (i / 15) * 2.0f + 0.5f});
                o.AddComponent<BoxCollider>(Vec3{1.6f, 2.2f, 1.6f}).SetIsTrigger(true);
                o.AddComponent<Doorway>();
            }
            GameObject& p = s.CreateObject("walker");
            p.transform().SetPosition({1, 1.1f, 1});
            walker = &p.AddComponent<CharacterController>(2.0f, 0.4f);
            p.AddComponent<Doorway>();
            for (int i = 0; i < 5; ++i) {
                GameObject& o = s.CreateObject("sensor");
                o.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
                o.AddComponent<Doorway>();
                sensors.push_back(&o.transform());
            }
        });
        engine.scenes().LoadNow("Room");
        world = &engine.ModuleOrCreate<PhysicsWorld>();
    }
    void Move() {
        ++frame;
        const float a = frame * 0.01f;
        walker->Move(Vec3{std::cos(a), -0.2f, std::sin(a * 0.8f)} * 0.1f);
        for (size_t i = 0; i < sensors.size(); ++i) {
            const float b = a * 2 + static_cast<float>(i);
            sensors[i]->SetPosition({18 + 15 * std::cos(b), 1, 10 + 8 * std::sin(b)});
        }
    }
    Engine engine;
    PhysicsWorld* world = nullptr;
    CharacterController* walker = nullptr;
    std::vector<Transform*> sensors;
    int frame = 0;
};

void BM_PhysicsStepTriggerRoom(benchmark::State& state) {
    TriggerRoom r;
    for (int i = 0; i < 50; ++i) {
        r.Move();
        r.world->FixedStep(0.02f);
    }
    for (auto _ : state) {
        r.Move();
        r.world->FixedStep(0.02f);
    }
    state.counters["colliders"] = r.world->colliderCount();
    state.counters["triggerPairs"] = r.world->triggerPairCount();
}
BENCHMARK(BM_PhysicsStepTriggerRoom)->Unit(benchmark::kMicrosecond);

// A level of N colliders laid out at the density of the game's levels: a floor of tiles, a
// pillar or a trigger volume on every tile, one collider in ten a trigger sensor circling its
// own spot, and one in a hundred a dynamic crate resting on the floor. Everything grows with N,
// so a step that costs what moves and what it touches grows linearly.
struct GrowingLevel {
    explicit GrowingLevel(int n) {
        engine.scenes().Register("Level", 0, [this, n](Scene& s) {
            const int sensorCount = n / 10, crateCount = n / 100;
            const int tiles = (n - sensorCount - crateCount) / 2;
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(tiles))));
            for (int i = 0; i < tiles; ++i) {
                const Vec3 at{(i % side) * 2.0f, 0, (i / side) * 2.0f};
                GameObject& tile = s.CreateObject("tile");
                tile.transform().SetPosition(at + Vec3{0, -0.5f, 0});
                tile.AddComponent<BoxCollider>(Vec3{2, 1, 2});
                GameObject& top = s.CreateObject(i % 4 == 0 ? "volume" : "pillar");
                top.transform().SetPosition(at + Vec3{0.6f, 1, 0.6f});
                top.AddComponent<BoxCollider>(Vec3{0.5f, 2, 0.5f}).SetIsTrigger(i % 4 == 0);
            }
            for (int i = 0; i < sensorCount; ++i) {
                // Each sensor starts on its circle: a level does not stack its sensors in one
                // spot (a thousand at the origin made half a million pairs, which the broadphase
                // then dropped a tenth at a step, through the timed steps).
                GameObject& o = s.CreateObject("sensor");
                const Vec3 home{(i * 7 % side) * 2.0f, 1, (i * 7 / side % side) * 2.0f};
                o.transform().SetPosition(Circling(home, 0, i));
                o.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
                sensors.push_back(&o.transform());
                homes.push_back(home);
            }
            for (int i = 0; i < crateCount; ++i) {
                GameObject& o = s.CreateObject("crate");
                o.transform().SetPosition(
                    {(i * 13 % side) * 2.0f - 0.5f, 0.5f, (i * 13 / side % side) * 2.0f - 0.5f});
                o.AddComponent<BoxCollider>(Vec3{0.6f, 0.6f, 0.6f});
                o.AddComponent<Rigidbody>();
            }
        });
        engine.scenes().LoadNow("Level");
        world = &engine.ModuleOrCreate<PhysicsWorld>();
    }
    void Move() {
        ++frame;
        for (size_t i = 0; i < sensors.size(); ++i)
            sensors[i]->SetPosition(Circling(homes[i], frame, static_cast<int>(i)));
    }
    static Vec3 Circling(const Vec3& home, int frame, int i) {
        const float a = frame * 0.05f + static_cast<float>(i);
        return home + Vec3{1.5f * std::cos(a), 0, 1.5f * std::sin(a)};
    }
    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<Transform*> sensors;
    std::vector<Vec3> homes;
    int frame = 0;
};

void BM_PhysicsStepGrowingLevel(benchmark::State& state) {
    GrowingLevel level(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {  // the crates settle, the pair cache fills
        level.Move();
        level.world->FixedStep(0.02f);
    }
    for (auto _ : state) {
        level.Move();
        level.world->FixedStep(0.02f);
    }
    state.SetComplexityN(state.range(0));
    state.counters["colliders"] = level.world->colliderCount();
    state.counters["triggerPairs"] = level.world->triggerPairCount();
}
BENCHMARK(BM_PhysicsStepGrowingLevel)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_Raycast500Colliders(benchmark::State& state) {
    World w;
    w.Move();
    w.world->FixedStep(0.02f);
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(i++) * 0.1f;
        benchmark::DoNotOptimize(w.world->Raycast({30, 0.2f, 30}, {std::cos(a), 0, std::sin(a)}, 6,
                                                  LayerMask::Everything(), hit));
    }
}
BENCHMARK(BM_Raycast500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
