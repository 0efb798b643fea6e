// One frame of chapter three during the turtle's chase: the whole game scene ("Playing" restored
// at save point 10 with all six presses stored: every singleton, the HUD, the player rig, the
// laboratory with its tower, elevator, claw machine, fridge and gallery, the balloons' decoy
// hopping in the claw machine) with the two-headed turtle released and chasing the player over
// the walkable mesh, re-planned at every physics step. The player keeps out of reach: whenever
// the turtle comes within 6 units it steps to the other end of the hall, so the chase goes on.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "ChapterPlay.h"

#include "boot/Pref.h"
#include "enemies/Rua2Dau.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "player/PlayerMovement.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace {

struct TurtleChase {
    gw::TestRuntime rt;
    Rua2Dau* rua = nullptr;
    gw::Transform* player = nullptr;
    const gw::Vec3 spots[2] = {{30, 0.1f, -575}, {85, 0.1f, -585}};
    int spot = 0;
    std::map<std::string, double> counts;

    gw::TestRuntime& runtime() { return rt; }

    std::string Start() {
        gw::Engine& e = rt.engine();
        e.ModuleOrCreate<gw::Services>();
        Pref::SetPointSave(e, 10);
        Pref::SetCheckSave(e, 1);
        for (int n = 0; n < 6; ++n) {
            Pref::SetDataRua(e, std::to_string(n));
            Pref::SetMayDap(e, std::to_string(n));
        }
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.AdvanceSeconds(1);
        Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
        PlayerMovement* pm = rt.FindComponent<PlayerMovement>();
        if (!map || !map->ConRua || !map->rua || !pm) {
            return "chapter three is not in the game scene";
        }
        player = &pm->transform();
        player->SetPosition(spots[spot]);
        map->ConRua->SetActive(true);
        rua = map->rua;
        Rua2Dau& turtle = *rua;
        if (!rt.RunUntil([&turtle] { return turtle.Run; }, 10)) return "the turtle never ran";
        return {};
    }

    void Frame() {
        const gw::Vec3 d = rua->transform().position() - player->position();
        if (glm::length(gw::Vec2{d.x, d.z}) < 6) {
            spot = 1 - spot;
            player->SetPosition(spots[spot]);
        }
        rt.Frame();
        counts["chasing"] += rua->Run ? 1 : 0;
    }
};

void BM_Chapter3FrameTurtleChase(benchmark::State& state) {
    gwbench::MeasurePlay<TurtleChase>(state);
}
BENCHMARK(BM_Chapter3FrameTurtleChase);

}  // namespace
