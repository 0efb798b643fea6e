// Interaction targeting on the real rig: what the view ray selects, what keeps a selection,
// and the buttons it shows and hides.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PlayerTestScene.h"
#include "engine/render/MeshShape.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "player/ProccessRayCast.h"
#include "scenes/LevelKit.h"
#include "ui/UiManager.h"

namespace {

class RayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.extra = [this](gw::Scene& s) {
            // Straight ahead, 3 units out at eye height, and a second item beside it.
            itemA = &Item(s, "ItemA", {0, 1.43f, 3}, "item");
            itemB = &Item(s, "ItemB", {0.6f, 1.43f, 3}, "item");
            // To the right a cupboard the ray sees (solid, untagged, on "Default"), then the
            // level's wall (on "wall", which stops the ray and counts as nothing met); a drone
            // pad to the left; a far item behind.
            PlayerTestScene::Box(s, "Cupboard", {4, 1.43f, 0}, {0.5f, 3, 3}, "Default");
            PlayerTestScene::Box(s, "LevelWall", {3, 1.43f, -3}, {0.5f, 3, 0.5f});
            pad = &Item(s, "Pad", {-3, 1.43f, 0}, "DroneMove");
            Item(s, "FarItem", {0, 1.43f, -8}, "item");
            gw::GameObject& ui = s.CreateObject("UiManager");
            UiManager& hud = ui.AddComponent<UiManager>();
            interact = &s.CreateObject("Btn_interact");
            droneMove = &s.CreateObject("Btn_DroneMove");
            interact->SetActive(false);
            droneMove->SetActive(false);
            hud.Btn_interact = interact;
            hud.Btn_DroneMove = droneMove;
        };
        scene.Load();
        scene.eventUi->checkFirstGet = 1;            // the first-use tutorial is done
        scene.rig.setCam->tempCamTarget = {0, 180};  // at empty space
        ray = scene.rig.proccessRayCast;
        scene.rt.Frames(2);
    }
    static gw::GameObject& Item(gw::Scene& s, const char* name, gw::Vec3 at, const char* tag) {
        gw::GameObject& go = PlayerTestScene::Box(s, name, at, {0.4f, 0.4f, 0.4f}, "Default");
        go.SetTag(tag);
        go.AddComponent<gw::Items>(tag == std::string("item") ? gw::IdItem::Card
                                                              : gw::IdItem::NutBamDrone);
        return go;
    }
    void LookAt(float yaw, float pitch = 0) {
        scene.rig.setCam->tempCamTarget = {pitch, yaw};
        scene.rt.Frames(3);
    }
    gw::Transform* Selected() const { return ray->CheckInteract ? ray->selection : nullptr; }

    PlayerTestScene scene;
    ProccessRayCast* ray = nullptr;
    gw::GameObject* itemA = nullptr;
    gw::GameObject* itemB = nullptr;
    gw::GameObject* pad = nullptr;
    gw::GameObject* interact = nullptr;
    gw::GameObject* droneMove = nullptr;
};

}  // namespace

TEST_F(RayTest, SelectionStaysUntilTheRayMeetsEmptySpace) {
    LookAt(0);
    ASSERT_EQ(Selected(), &itemA->transform());
    EXPECT_EQ(ray->tag, "item");
    EXPECT_EQ(scene.eventUi->idItem, static_cast<int>(gw::IdItem::Card));
    EXPECT_TRUE(interact->activeSelf());

    LookAt(11);  // the item beside it
    EXPECT_EQ(Selected(), &itemA->transform()) << "another item does not take over";
    LookAt(90);  // the cupboard, within reach
    EXPECT_TRUE(ray->checkRayCast);
    EXPECT_EQ(Selected(), &itemA->transform()) << "something solid does not drop the selection";
    EXPECT_TRUE(interact->activeSelf());

    LookAt(135);  // the level's wall: nothing met
    EXPECT_FALSE(ray->checkRayCast);
    EXPECT_EQ(Selected(), nullptr);
    LookAt(0);
    ASSERT_EQ(Selected(), &itemA->transform());

    LookAt(180);  // the far item lies beyond the ray's 6 units: empty space
    EXPECT_FALSE(ray->checkRayCast);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(scene.eventUi->idItem, -1);
    EXPECT_EQ(scene.eventUi->item, nullptr);
    EXPECT_FALSE(interact->activeSelf());

    LookAt(11);
    EXPECT_EQ(Selected(), &itemB->transform());
}

TEST_F(RayTest, ADronePadBeforeTheDroneSelectsNothingVisible) {
    LookAt(-90);
    EXPECT_EQ(Selected(), &pad->transform());
    EXPECT_FALSE(droneMove->activeSelf());
    EXPECT_EQ(scene.eventUi->item, nullptr);
    LookAt(0);
    EXPECT_EQ(Selected(), &pad->transform()) << "still counts as selected";
    LookAt(180);
    EXPECT_EQ(Selected(), nullptr);

    scene.gc->CheckDrone = true;
    LookAt(-90);
    EXPECT_TRUE(droneMove->activeSelf());
    EXPECT_EQ(scene.eventUi->item, pad->GetComponent<gw::Items>());
    LookAt(180);
    EXPECT_FALSE(droneMove->activeSelf());
}

TEST_F(RayTest, NothingChangesWhileTheRayIsOff) {
    ray->IsRun = false;
    LookAt(0);
    EXPECT_EQ(Selected(), nullptr);
    ray->IsRun = true;
    scene.rt.Frame();
    EXPECT_EQ(Selected(), &itemA->transform());
    ray->IsRun = false;
    LookAt(180);
    EXPECT_EQ(Selected(), &itemA->transform());
}

TEST_F(RayTest, LookingDownAtTheFloorFindsAnItemThere) {
    // An item on the floor two units ahead is within the pitch range.
    gw::GameObject& low = PlayerTestScene::Box(*scene.rt.engine().scenes().activeScene(), "Low",
                                               {0, 0.2f, -2}, {0.4f, 0.4f, 0.4f}, "Default");
    low.SetTag("item");
    low.AddComponent<gw::Items>(gw::IdItem::Dan);
    const float down = std::atan2(1.43f - 0.2f, 2.0f) * 57.29578f;
    ASSERT_LT(down, scene.rig.setCam->maxCamAngle);
    LookAt(180, down);
    EXPECT_EQ(Selected(), &low.transform());
}

// The level's pieces as the level kit builds them, each standing between the eye and an item
// within reach: nothing is ever selected through geometry, and where the piece is taken away
// (an open door) the same item is.
TEST(RayThroughGeometryTest, NothingIsSelectedThroughTheLevelKitsPieces) {
    using gw::ShapeRole;
    using gw::Vec3;
    struct Case {
        const char* name;
        Vec3 item;  // the item, looked at from the eye at (0, 1.43, 0)
        // Builds the piece under `root`; returns the door, when it is one.
        std::function<OpenDoor*(gw::Scene&, gw::Transform&)> piece;
        bool openTheDoor;
        bool selected;
    };
    const auto block = [](Vec3 pos, Vec3 size, ShapeRole role) {
        return [=](gw::Scene& s, gw::Transform& root) -> OpenDoor* {
            levelkit::MakeBlock(s, "Piece", &root, pos, size, role);
            return nullptr;
        };
    };
    const auto door = [](gw::Scene& s, gw::Transform& root) -> OpenDoor* {
        return &levelkit::MakeDoor(s, "Door", root, {0, 0, 2}, {3, 3, 0.3f});
    };
    const auto cutDoor = [](gw::Scene& s, gw::Transform& root) -> OpenDoor* {
        return &levelkit::MakeDoor(s, "Door", root, {0, 0, 2}, {3, 3, 0.3f}, true);
    };
    const Case cases[] = {
        {"nothing between", {0, 1.43f, 4}, nullptr, false, true},
        {"a wall", {0, 1.43f, 4}, block({0, 2, 2}, {4, 4, 0.4f}, ShapeRole::Wall), false, false},
        {"a wall's edge, item half behind it",
         {0.3f, 1.43f, 4},
         block({1.5f, 2, 2}, {3, 4, 0.4f}, ShapeRole::Wall),
         false,
         false},
        {"furniture, item on the floor behind it",
         {0, 0.2f, 3},
         block({0, 0.5f, 1.5f}, {2, 1, 0.6f}, ShapeRole::Scenery),
         false,
         false},
        {"a floor above the item",
         {0, 0.2f, 2.5f},
         block({0, 1, 2.5f}, {4, 0.2f, 4}, ShapeRole::Floor),
         false,
         false},
        {"a ceiling below the item",
         {0, 2.8f, 5.5f},
         block({0, 2.5f, 2.5f}, {4, 0.2f, 5}, ShapeRole::Floor),
         false,
         false},
        {"a closed door", {0, 1.43f, 4}, door, false, false},
        {"a closed door that cuts the walkable mesh", {0, 1.43f, 4}, cutDoor, false, false},
        {"an open door", {0, 1.43f, 4}, door, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        gw::GameObject* item = nullptr;
        OpenDoor* built = nullptr;
        scene.extra = [&](gw::Scene& s) {
            item = &PlayerTestScene::Box(s, "Item", c.item, {0.4f, 0.4f, 0.4f}, "Default");
            item->SetTag("item");
            item->AddComponent<gw::Items>(gw::IdItem::Card);
            gw::GameObject& root = s.CreateObject("Level");
            if (c.piece) built = c.piece(s, root.transform());
        };
        scene.Load();
        scene.eventUi->checkFirstGet = 1;
        ProccessRayCast& ray = *scene.rig.proccessRayCast;
        // Away from everything first, then straight at the item.
        scene.rig.setCam->tempCamTarget = {0, 180};
        scene.rt.Frames(2);
        if (c.openTheDoor) {
            ASSERT_NE(built, nullptr);
            built->SetAniDoor(OpenDoor::kOpen);
            scene.rt.Frames(3);
        }
        const Vec3 eye{0, 1.43f, 0};
        const Vec3 d = c.item - eye;
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
        ASSERT_GE(pitch, scene.rig.setCam->minCamAngle);
        ASSERT_LE(pitch, scene.rig.setCam->maxCamAngle);
        scene.rig.setCam->tempCamTarget = {pitch, yaw};
        scene.rt.Frames(3);
        EXPECT_EQ(ray.CheckInteract && ray.selection == &item->transform(), c.selected);
        EXPECT_EQ(ray.checkRayCast, c.selected) << "geometry first is nothing met";
        EXPECT_EQ(scene.eventUi->idItem, c.selected ? static_cast<int>(gw::IdItem::Card) : -1);
    }
}
