// One physics step of a level-sized world: 500 colliders, of which 50 move every step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/SphereCollider.h"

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
