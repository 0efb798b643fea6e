// One frame of chapter two with both of its enemies busy: the whole game scene ("Playing"
// restored at save point 4: every singleton, the HUD, the player rig, chapter two's library,
// shelf room, arena and pen) with the library robot running a chase that is re-aimed every frame
// between the library's two ends, as its detection zone re-aims it at a moving player, and the
// buffalo in its charge cycle across the arena. The player stands in the arena and steps to the
// other side as each dash begins, so the charges miss and the cycle goes on.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "ChapterPlay.h"

#include "boot/Pref.h"
#include "enemies/Buff_low.h"
#include "enemies/RandomMovement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/Services.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "player/PlayerMovement.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace {

struct ChaseAndCharge {
    gw::TestRuntime rt;
    RandomMovement* robot = nullptr;
    Buff_low* buffalo = nullptr;
    gw::Transform* player = nullptr;
    // Two spots on the arena's ground, away from the pillars, and the library's two ends.
    const gw::Vec3 spots[2] = {{292, 0.1f, 46}, {326, 0.1f, 52}};
    const gw::Vec3 ends[2] = {{292, 0, 20}, {328, 0, 20}};
    int spot = 0;
    int end = 0;
    bool wasAttacking = false;
    std::map<std::string, double> counts;

    gw::TestRuntime& runtime() { return rt; }

    std::string Start() {
        rt.engine().ModuleOrCreate<gw::Services>();
        Pref::SetPointSave(rt.engine(), 4);
        Pref::SetCheckSave(rt.engine(), 1);
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.AdvanceSeconds(2);
        Map2* map = MapController::Ins ? MapController::Ins->Map2 : nullptr;
        PlayerMovement* pm = rt.FindComponent<PlayerMovement>();
        if (!map || !map->RandomMovement || !map->buff_Low || !pm) {
            return "chapter two is not in the game scene";
        }
        robot = map->RandomMovement;
        buffalo = map->buff_Low;
        player = &pm->transform();
        player->SetPosition(spots[spot]);
        // The buffalo is in the arena, its door shut: the charge cycle starts.
        buffalo->transform().SetPosition({318, 0.75f, 58});
        buffalo->StartGame();
        return {};
    }

    void Frame() {
        const gw::Vec3 at = robot->transform().position();
        if (glm::length(gw::Vec2{at.x - ends[end].x, at.z - ends[end].z}) < 1.5f) end = 1 - end;
        robot->Move1(ends[end]);
        if (buffalo->IsAttack && !wasAttacking) {
            spot = 1 - spot;
            player->SetPosition(spots[spot]);
        }
        wasAttacking = buffalo->IsAttack;
        rt.Frame();
        counts["robot_chasing"] += robot->IsMove1 ? 1 : 0;
        counts["buffalo_dashing"] += buffalo->IsAttack ? 1 : 0;
    }
};

void BM_Chapter2FrameChaseAndCharge(benchmark::State& state) {
    gwbench::MeasurePlay<ChaseAndCharge>(state);
}
BENCHMARK(BM_Chapter2FrameChaseAndCharge);

}  // namespace
