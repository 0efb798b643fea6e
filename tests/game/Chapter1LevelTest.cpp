// Chapter one's level as the game scene builds it: every object the holder, the sheriff, the
// birds, the restore and the cameras refer to is there, named after its field, and the layout
// keeps the orders of events that would lock the player in apart. With GW_LEVEL_MAP set to a
// file name, the test also writes the chapter's top view there as SVG (docs/levels.md).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "enemies/ChimProccess.h"
#include "enemies/ProccessSheriff.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshShape.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/OpenDoor.h"
#include "player/ProccessPlayer.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"

namespace {

struct PlayingScene {
    gw::TestRuntime rt;
    Map1* map = nullptr;
    explicit PlayingScene(int point = 0) {
        ServicesOf(rt.engine());
        Pref::SetPointSave(rt.engine(), point);
        Pref::SetCheckSave(rt.engine(), 1);
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.Frames(2);
        map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
    }
};

float Horizontal(const gw::Vec3& a, const gw::Vec3& b) {
    return glm::length(gw::Vec2{a.x - b.x, a.z - b.z});
}

TEST(Chapter1LevelTest, HolderAndRestoreFieldsAreFilled) {
    PlayingScene w;
    ASSERT_NE(w.map, nullptr);
    const Map1& m = *w.map;
    EXPECT_TRUE(m.gameObject().activeInHierarchy());
    EXPECT_EQ(m.pins.size(), 2u);
    ASSERT_GE(m.openDoors.size(), 3u);
    ASSERT_EQ(m.pathToadSters.size(), 4u);
    const int numbers[4] = {1, 2, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ProccessSheriff::PathNumber(ProccessSheriff::PathText(*m.pathToadSters[i])),
                  numbers[i]);
    ASSERT_EQ(m.BtnOpenDoors.size(), 1u);
    const Btn_OpenDoor& button = *m.BtnOpenDoors[0];
    EXPECT_EQ(button.IdDoor, 1);
    EXPECT_EQ(button.IdButton, 1);
    // It drives a third door, and its target lies within reach of the drone's pad trigger.
    EXPECT_NE(button.OpenDoor, m.openDoors[0]);
    EXPECT_NE(button.OpenDoor, m.openDoors[1]);
    ASSERT_NE(button.target, nullptr);
    EXPECT_LT(gw::math::Distance(button.target->position(), button.transform().position()), 1.0f);
    for (gw::GameObject* o : {m.RotationCamera, m.Tivi, m.HoSo, m.arrowHuyHieu, m.BiaDan})
        EXPECT_NE(o, nullptr);
    EXPECT_EQ(m.Cong8s.size(), 3u);
    EXPECT_EQ(m.Dans.size(), 5u);
    EXPECT_EQ(m.BiaDans.size(), 5u);
    EXPECT_EQ(m.Tutorials.size(), 2u);
    ASSERT_EQ(m.SetToadSters.size(), 1u);
    EXPECT_FALSE(m.SetToadSters[0]->activeSelf());
    EXPECT_FALSE(m.BiaDan->activeSelf());
    EXPECT_NE(m.ReviveSheriff, nullptr);
    EXPECT_NE(m.MoveElevetor, nullptr);
    EXPECT_NE(m.LanCanWin, nullptr);
    EXPECT_NE(m.ProccessGame1, nullptr);

    SaveGame* save = SaveGame::instance;
    ASSERT_NE(save, nullptr);
    ASSERT_GE(save->SetObjects.size(), 4u);
    EXPECT_EQ(save->SetObjects[0]->name(), "SetCamera1");
    EXPECT_EQ(save->SetObjects[1]->name(), "SetCamera2");
    EXPECT_EQ(save->SetObjects[2]->tag(), "Door");
    EXPECT_NE(save->SetObjects[3]->transform().Find("Pin0"), nullptr);
    EXPECT_EQ(save->btn_OpenDoors.at(0), m.BtnOpenDoors[0]);
    EXPECT_NE(save->sheriff, nullptr);

    GameController* gc = GameController::ins;
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->ProccessSheriff, save->sheriff);
    for (int i = 0; i <= 10; ++i) EXPECT_NE(gc->cameras.at(static_cast<size_t>(i)), nullptr) << i;
}

TEST(Chapter1LevelTest, LayoutKeepsTheLockingOrdersApart) {
    PlayingScene w;
    ASSERT_NE(w.map, nullptr);
    SaveGame* save = SaveGame::instance;
    ASSERT_NE(save, nullptr);
    const Map1& m = *w.map;
    const gw::Vec3 cue1 = save->SetObjects[0]->transform().position();
    // Path 1 ends far enough from camera cue 1 (where the player is frozen) that the sheriff
    // cannot be touched before he waits.
    const gw::WaypointPath& p1 = *m.pathToadSters[0];
    EXPECT_GT(Horizontal(p1.WaypointPosition(p1.waypointCount() - 1), cue1), 5.0f);
    // Each path starts where the previous phase leaves the sheriff.
    const gw::WaypointPath& p2 = *m.pathToadSters[1];
    const gw::WaypointPath& p5 = *m.pathToadSters[2];
    const gw::WaypointPath& p6 = *m.pathToadSters[3];
    EXPECT_LT(Horizontal(p1.WaypointPosition(p1.waypointCount() - 1), p2.WaypointPosition(0)),
              0.01f);
    EXPECT_LT(Horizontal(m.ReviveSheriff->position(), p5.WaypointPosition(0)), 0.01f);
    EXPECT_LT(Horizontal(p5.WaypointPosition(p5.waypointCount() - 1), p6.WaypointPosition(0)),
              0.01f);
    // The final walk is at most 100 units.
    float length = 0;
    for (int i = 1; i < p5.waypointCount(); ++i)
        length += gw::math::Distance(p5.WaypointPosition(i - 1), p5.WaypointPosition(i));
    EXPECT_LE(length, 100.0f);
    // Bird 0's perch is no farther from the equipment than bird 1's.
    ProccessSheriff* sheriff = save->sheriff;
    const gw::Vec3 equipment = save->PointSavesPlayer[1]->position();
    EXPECT_LE(Horizontal(sheriff->chimProccesses[0]->pos->position(), equipment),
              Horizontal(sheriff->chimProccesses[1]->pos->position(), equipment));
    // The drone's teleport from every chapter-one area has its spot.
    EventUi* events = EventUi::instance;
    ASSERT_NE(events, nullptr);
    ASSERT_GE(events->Pos.size(), 29u);
}

// The in-place revive at save point 1 as the revive button runs it (the restore's player
// placement and the level controller's revive): the player back at the save point, the sheriff
// off stage, door 1 shut behind the player and the countdown running again at once.
TEST(Chapter1LevelTest, ReviveAtSavePointOneHappensInPlace) {
    PlayingScene w(1);
    ASSERT_NE(w.map, nullptr);
    SaveGame* save = SaveGame::instance;
    GameController* gc = GameController::ins;
    ASSERT_TRUE(save && gc && gc->ProccessPlayer);
    w.rt.AdvanceSeconds(1.5);
    gw::Transform& player = gc->ProccessPlayer->transform();
    player.SetPosition({27, player.position().y, 30});
    gc->ProccessSheriff->transform().SetPosition({23, 0, 29});
    save->SetSavePlayer();
    gc->SetRevive1();
    w.rt.AdvanceSeconds(1.2);
    EXPECT_LT(Horizontal(player.position(), save->PointSavesPlayer[1]->position()), 0.5f);
    EXPECT_LT(
        Horizontal(gc->ProccessSheriff->transform().position(), w.map->ReviveSheriff->position()),
        0.01f);
    EXPECT_EQ(w.map->openDoors[1]->animator->GetInteger("status"), 2);
    EXPECT_EQ(gc->SetTimeleft, gc->SetTimeSup - 1);
}

// The chapter's top view: walls, doors, pickups, triggers and markers as SVG rectangles. Every
// sheriff path, a door and the save points must be on the map; with GW_LEVEL_MAP set the map is
// also written there (docs/levels-chapter1.svg is made so).
TEST(Chapter1LevelTest, TopViewMap) {
    PlayingScene w;
    ASSERT_NE(w.map, nullptr);
    const float x0 = -16, z0 = -10, x1 = 42, z1 = 42, k = 14;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << (x1 - x0) * k << "' height='"
        << (z1 - z0) * k << "' font-family='sans-serif' font-size='10'>\n"
        << "<rect width='100%' height='100%' fill='#f4f1ea'/>\n";
    auto rect = [&](const gw::Collider& c, const char* fill, const char* stroke, float opacity) {
        gw::Vec3 mn, mx;
        c.worldGeometry().Aabb(mn, mx);
        if (mx.x < x0 || mn.x > x1 || mx.z < z0 || mn.z > z1 || mx.x - mn.x > 60) return;
        svg << "<rect x='" << (mn.x - x0) * k << "' y='" << (z1 - mx.z) * k << "' width='"
            << (mx.x - mn.x) * k << "' height='" << (mx.z - mn.z) * k << "' fill='" << fill
            << "' fill-opacity='" << opacity << "' stroke='" << stroke << "'/>\n";
    };
    auto label = [&](const gw::Vec3& p, const std::string& text) {
        svg << "<text x='" << (p.x - x0) * k + 3 << "' y='" << (z1 - p.z) * k - 3 << "'>" << text
            << "</text>\n";
    };
    for (gw::Collider* c : w.rt.engine().FindObjectsOfType<gw::Collider>()) {
        gw::GameObject& o = c->gameObject();
        const gw::MeshShape* shape = o.GetComponent<gw::MeshShape>();
        if (c->isTrigger()) {
            if (o.tag() == "BoxDrone") continue;
            rect(*c, "#3b82f6", "#1d4ed8", 0.25f);
            if (o.name().find("ProccessInteracBotl") == std::string::npos)
                label(o.transform().position(), o.name());
        } else if (shape && shape->role() == gw::ShapeRole::Wall) {
            rect(*c, "#444", "#222", 1);
        } else if (shape && shape->role() == gw::ShapeRole::Door) {
            rect(*c, "#dc2626", "#7f1d1d", 1);
            label(o.transform().parent() ? o.transform().parent()->position()
                                         : o.transform().position(),
                  o.transform().parent() ? o.transform().parent()->gameObject().name() : o.name());
        } else if (o.layer() == 0) {
            rect(*c, "#f59e0b", "#92400e", 1);
            label(o.transform().position(), o.name());
        }
    }
    for (int i = 0; i <= 10; ++i) {
        gw::GameObject* cam = GameController::ins->cameras.at(static_cast<size_t>(i));
        if (i > 1 && cam) label(cam->transform().position(), "cam " + std::to_string(i));
    }
    for (const gw::WaypointPath* p : w.map->pathToadSters) {
        svg << "<polyline fill='none' stroke='#16a34a' stroke-width='2' points='";
        for (int i = 0; i < p->waypointCount(); ++i) {
            const gw::Vec3 q = p->WaypointPosition(i);
            svg << (q.x - x0) * k << ',' << (z1 - q.z) * k << ' ';
        }
        svg << "'/>\n";
        label(p->WaypointPosition(p->waypointCount() - 1), p->gameObject().name());
    }
    svg << "</svg>\n";
    const std::string doc = svg.str();
    size_t paths = 0;
    for (size_t at = doc.find("<polyline"); at != std::string::npos;
         at = doc.find("<polyline", at + 1))
        ++paths;
    EXPECT_EQ(paths, w.map->pathToadSters.size());
    EXPECT_GE(paths, 4u);
    EXPECT_NE(doc.find("#dc2626"), std::string::npos) << "no door on the map";
    EXPECT_NE(doc.find(">Save_0"), std::string::npos) << "no save point on the map";
    if (const char* out = std::getenv("GW_LEVEL_MAP")) {
        std::ofstream file(out);
        file << doc;
        EXPECT_TRUE(file.good()) << out;
    }
}

}  // namespace
