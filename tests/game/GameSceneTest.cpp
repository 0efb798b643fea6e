// The assembled game scene and the sandbox: the singletons, the chapter holders, the restore's
// start order, the copied template, and the sandbox's contents.
#include <gtest/gtest.h>

#include "boot/LoadData.h"
#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// Loads the assembled game scene or the sandbox headless and checks what the builders leave after
// one frame. Load registers both scenes with the runtime, loads the one named and runs a frame,
// and the tests then read the singletons those objects publish, such as SaveGame::instance and
// MapController::Ins. Saved preferences have to be written before Load, since the restore reads
// them while the scene starts. Each test has its own runtime from the fixture.
struct GameSceneFixture : ::testing::Test {
    gw::TestRuntime rt;
    void Load(const std::string& name) {
        ServicesOf(rt.engine());
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Register("Sandbox", 3, BuildSandboxScene);
        rt.Load(name);
        rt.Frame();
    }
};

TEST_F(GameSceneFixture, PlayingHoldsEverySingletonAndRestoresPointZero) {
    Load("Playing");
    ASSERT_NE(SaveGame::instance, nullptr);
    ASSERT_NE(GameController::ins, nullptr);
    ASSERT_NE(EventUi::instance, nullptr);
    ASSERT_NE(UiManager::ins, nullptr);
    ASSERT_NE(MapController::Ins, nullptr);
    ASSERT_NE(LoadData::ins, nullptr);
    MapController& maps = *MapController::Ins;
    EXPECT_TRUE(maps.Map1->gameObject().activeSelf());
    EXPECT_FALSE(maps.Map2->gameObject().activeSelf());
    EXPECT_FALSE(maps.Map3->gameObject().activeSelf());
    EXPECT_NE(maps.gameObject().FindChild("MapTemplate1"), nullptr);
    EXPECT_EQ(SaveGame::instance->PointSavesPlayer.size(), 11u);
    // With no save point stored by the test, the player must stand on point 0 of the eleven. Only
    // x and z are compared, within 1e-3, so the height may differ from that of the save point.
    const gw::Vec3 at = SaveGame::instance->Player->position();
    const gw::Vec3 want = SaveGame::instance->PointSavesPlayer[0]->position();
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.z, want.z, 1e-3);
    GameController& gc = *GameController::ins;
    ASSERT_GE(gc.cameras.size(), 20u);
    EXPECT_NE(gc.cameras[0], nullptr);
    EXPECT_NE(gc.cameras[1], nullptr);
    EXPECT_NE(gc.ProccessPlayer, nullptr);
    EXPECT_EQ(EventUi::instance->KeyUis.size(), 6u);
    EXPECT_GE(EventUi::instance->Pos.size(), 29u);
}

TEST_F(GameSceneFixture, RestoreRunsBeforeTheLevelControllerStarts) {
    // The level controller reports the start of play by the save point the restore leaves:
    // a stored 2 is restored as 1.
    Pref::SetCheckSave(rt.engine(), 1);
    // Both values are stored before Load because the restore runs during scene start. A level
    // controller that started ahead of it would still find 2 here, and the event counted below
    // would not be reported.
    Pref::SetPointSave(rt.engine(), 2);
    Load("Playing");
    EXPECT_EQ(rt.EventCount("PlayGame_1_1"), 1);
    EXPECT_TRUE(GameController::ins->CheckDrone);
}

TEST_F(GameSceneFixture, ReloadingKeepsOneTemplateHolder) {
    Load("Playing");
    rt.Load("Playing");
    rt.Frame();
    // Two loads of the same scene must still leave a single LoadData, and the template must be
    // found under the current map controller, not just the one from the first load.
    EXPECT_EQ(rt.engine().FindObjectsOfType<LoadData>(true).size(), 1u);
    EXPECT_NE(MapController::Ins->gameObject().FindChild("MapTemplate1"), nullptr);
}

TEST_F(GameSceneFixture, SandboxHoldsOneOfEachPickupAndDoorKind) {
    Load("Sandbox");
    EXPECT_EQ(SaveGame::instance, nullptr);
    using gw::IdItem;
    // The kinds are gathered as plain ints so that a missing one can be searched for and named in
    // the failure message. Extra pickups of a kind do not fail the test.
    std::vector<int> kinds;
    for (gw::Items* it : rt.engine().FindObjectsOfType<gw::Items>())
        kinds.push_back(static_cast<int>(it->IdItem));
    for (IdItem k :
         {IdItem::Card, IdItem::Controller, IdItem::pin, IdItem::Cong8, IdItem::Sung, IdItem::Hoso,
          IdItem::Huyhieu, IdItem::Dan, IdItem::CardTu, IdItem::NutBam, IdItem::NutBamDrone})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), static_cast<int>(k)), kinds.end())
            << gw::IdItemName(k);
    Map1& map = *MapController::Ins->Map1;
    ASSERT_EQ(map.openDoors.size(), 3u);
    EXPECT_TRUE(map.openDoors[0]->Card);
    EXPECT_TRUE(map.openDoors[2]->DoubleButtonOpen);
    EXPECT_EQ(GameController::ins->pins.size(), 2u);
    for (const char* name : {"SetCamera9", "BoxP01", "Save_01", "LSave_11", "SetPlayer1",
                             "GameOver1", "Buff_low0", "GameWin1"})
        EXPECT_NE(rt.Find(name), nullptr) << name;
}

}  // namespace
