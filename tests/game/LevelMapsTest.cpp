// The top views of chapters two and three, drawn from their levels as the game scene builds them
// (tests/game/LevelMap.h). Each picture must show what a player finds their way by: the save
// points, the doors and, in chapter two, every pillar of the arena with its switch and steps and
// the ledge. With GW_LEVEL_MAP set to a file name a case also writes its picture there
// (scripts/draw-level-maps makes docs/levels-chapter2.svg and docs/levels-chapter3.svg so).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/Pref.h"
#include "enemies/Buff_low.h"
#include "enemies/RandomMovement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "game/LevelMap.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace {

struct PlayingScene {
    gw::TestRuntime rt;
    explicit PlayingScene(int point) {
        rt.engine().ModuleOrCreate<gw::Services>();
        Pref::SetPointSave(rt.engine(), point);
        Pref::SetCheckSave(rt.engine(), 1);
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.Frames(2);
    }
};

void Cameras(levelmap::Map& map, std::initializer_list<int> ids) {
    for (const int i : ids)
        if (gw::GameObject* cam = GameController::ins->cameras.at(static_cast<size_t>(i)))
            map.Label(cam->transform().position(), "cam " + std::to_string(i), "#6b7280");
}

bool Shows(const std::string& doc, const std::string& name) {
    return doc.find(">" + name + "<") != std::string::npos;
}

TEST(LevelMapsTest, ChapterTwo) {
    PlayingScene w(5);
    Map2* m2 = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    ASSERT_NE(m2, nullptr);
    ASSERT_NE(m2->buff_Low, nullptr);
    levelmap::Map map({283, -12, 357, 72, 13, 0.2f});
    map.Colliders(w.rt.engine());
    std::vector<gw::Vec3> patrol;
    if (m2->RandomMovement)
        for (const gw::Transform* c : m2->RandomMovement->centrePoints)
            if (c) {
                map.Dot(c->position(), "#16a34a");
                patrol.push_back(c->position());
            }
    map.Line(patrol, "#16a34a");
    Cameras(map, {11, 12, 13, 19});
    const std::string doc = map.Done();
    for (const char* name : {"Save_04", "Save_05", "SetCamera4", "GameWin1", "Ledge", "Buff_low",
                             "CardReader6", "Pillars[0]", "Pillars[1]", "Pillars[2]"})
        EXPECT_TRUE(Shows(doc, name)) << name << " is not on the map";
    for (const Btn_OpenDoor* sw : m2->btn_MovePillars) {
        if (!sw) continue;
        EXPECT_TRUE(Shows(doc, sw->gameObject().name())) << sw->gameObject().name();
    }
    EXPECT_NE(doc.find("#86efac"), std::string::npos) << "no pillar step on the map";
    EXPECT_TRUE(levelmap::Map::WriteIfAsked(doc));
}

TEST(LevelMapsTest, ChapterThree) {
    PlayingScene w(6);
    ASSERT_NE(MapController::Ins ? MapController::Ins->Map3 : nullptr, nullptr);
    levelmap::Map map({18, -652, 102, -548, 11, 0.5f});
    map.Colliders(w.rt.engine());
    Cameras(map, {14, 15, 16, 17, 18});
    const std::string doc = map.Done();
    for (const char* name : {"Save_07", "Save_08", "Save_09", "GameWin2", "SetCamera7"})
        EXPECT_TRUE(Shows(doc, name)) << name << " is not on the map";
    EXPECT_NE(doc.find("#dc2626"), std::string::npos) << "no door on the map";
    EXPECT_TRUE(levelmap::Map::WriteIfAsked(doc));
}

}  // namespace
