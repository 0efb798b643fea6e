// One frame of chapter one during the first escort: the whole game scene ("Playing" restored
// at save point 0: every singleton, the HUD, the player rig, chapter one's rooms, doors,
// pickups, the sheriff with his two sensors and both birds) with the sheriff walking path 2 on
// a loop and the player kept 1.5 units behind him, as a player following him would be.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "ChapterPlay.h"
#include "enemies/ProccessSheriff.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/CharacterController.h"
#include "engine/services/Services.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "player/PlayerMovement.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace {

struct Escort {
    gw::TestRuntime rt;
    ProccessSheriff* sheriff = nullptr;
    gw::Transform* player = nullptr;
    std::map<std::string, double> counts;

    gw::TestRuntime& runtime() { return rt; }

    std::string Start() {
        rt.engine().ModuleOrCreate<gw::Services>();
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.AdvanceSeconds(1.5);
        sheriff = rt.FindComponent<ProccessSheriff>();
        PlayerMovement* pm = rt.FindComponent<PlayerMovement>();
        Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
        gw::GameObject* door = rt.Find("Door");
        if (!sheriff || !pm || !map || map->pathToadSters.size() < 2 || !door) {
            return "chapter one is not in the game scene";
        }
        // The escort leg, looped: the first door's stop is taken out so that he keeps walking.
        door->SetActive(false);
        gw::WaypointPath* escort = map->pathToadSters[1];
        sheriff->transform().SetPosition(escort->WaypointPosition(0));
        sheriff->sm->SetPath(escort);
        sheriff->sm->loopMode = gw::PathLoopMode::Loop;
        player = &pm->transform();
        player->SetPosition(sheriff->transform().position() + gw::Vec3{0, 0, -1.2f});
        sheriff->OnTriggerEnter(*pm->gameObject().GetComponent<gw::CharacterController>());
        rt.AdvanceSeconds(3.2);
        return {};
    }

    void Frame() {
        const gw::Transform& s = sheriff->transform();
        player->SetPosition(s.position() - s.forward() * 1.5f);
        rt.Frame();
        counts["sheriff_walking"] += sheriff->sm->isMoving() ? 1 : 0;
    }
};

void BM_Chapter1FrameEscort(benchmark::State& state) {
    gwbench::MeasurePlay<Escort>(state);
}
BENCHMARK(BM_Chapter1FrameEscort);

}  // namespace
