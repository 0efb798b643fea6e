// Where a continue or a revive puts the player: every save point's marker in `PointSavesPlayer`,
// in the level as the restore of that save point builds it. The player must stand on open
// walkable floor, clear of every solid, with the view the restore leaves looking into the room
// (walkable floor and no wall straight ahead), so that walking, turning and jumping get the
// player on. A marker inside a solid, on something the walkable mesh leaves out (a machine's base
// inside its glass) or up against a wall is a soft-lock the moment the game is continued there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/services/Services.h"
#include "player/ProccessPlayer.h"
#include "player/SetCamControl.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"

namespace {

using gw::Vec3;

// The player's capsule (the rig's) and eyes.
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kEyeHeight = 1.43f;
// Room the start view must have: clear sight at eye height, and walkable floor to walk onto.
constexpr float kClearSight = 3.0f;
constexpr float kWalkAhead = 2.0f;

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct SpotCase {
    int marker;  // the save point whose marker is checked
    int loadAt;  // the save point restored (2 is restored as 1, whose level it shares)
};

void PrintTo(const SpotCase& c, std::ostream* os) {
    *os << "save point " << c.marker;
}

class SavePointSpotTest : public ::testing::TestWithParam<SpotCase> {
  protected:
    // The game scene restored from the case's save point, three frames in.
    void Restore() {
        ServicesOf(rt.engine());
        rt.Register("Playing", 2, BuildPlayingScene);
        Pref::SetPointLoadChapter(rt.engine(), GetParam().loadAt);
        rt.Load("Playing");
        for (int i = 0; i < 3; ++i) rt.Frame();
        save = rt.engine().FindObjectOfType<SaveGame>(true);
    }

    gw::TestRuntime rt;
    const SaveGame* save = nullptr;
};

TEST_P(SavePointSpotTest, StandsOnOpenFloor) {
    const SpotCase& c = GetParam();
    Restore();
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->Point, c.loadAt);
    ASSERT_LT(static_cast<size_t>(c.marker), save->PointSavesPlayer.size());
    const gw::Transform* spot = save->PointSavesPlayer[static_cast<size_t>(c.marker)];
    ASSERT_NE(spot, nullptr);
    const Vec3 marker = spot->position();
    SCOPED_TRACE(::testing::Message()
                 << "the marker at (" << marker.x << ", " << marker.y << ", " << marker.z << ")");

    // Every solid but the player's and the drone's own bodies.
    const gw::LayerMask solids =
        gw::LayerMask::DefaultRaycastLayers() & ~gw::LayerMask::GetMask("Player", "Drone");

    // The floor under the marker, and the capsule standing on it.
    gw::RaycastHit floor;
    ASSERT_TRUE(
        gw::Physics::Raycast(rt.engine(), marker + Vec3{0, 0.5f, 0}, {0, -1, 0}, floor, 4, solids))
        << "nothing to stand on under (" << marker.x << ", " << marker.y << ", " << marker.z << ")";
    const Vec3 feet = floor.point;
    EXPECT_LT(marker.y - feet.y, 1.5f)
        << "the marker floats high above " << floor.collider->gameObject().name();
    // The capsule a little wider than the player's, its lowest sphere just off the floor.
    constexpr float kSkin = 0.05f;
    const float r = kRadius + kSkin;
    for (const float y : {r + kSkin, kHeight / 2, kHeight - kRadius}) {
        for (const gw::Collider* other :
             gw::Physics::OverlapSphere(rt.engine(), feet + Vec3{0, y, 0}, r, solids))
            ADD_FAILURE() << "the player standing there meets " << other->gameObject().name();
    }

    // On the walkable mesh: its nearest point is right under the feet.
    gw::NavigationWorld& nav = rt.engine().ModuleOrCreate<gw::NavigationWorld>();
    nav.EnsureUpToDate();
    const auto onMesh = nav.SamplePosition(feet, 1.0f);
    ASSERT_TRUE(onMesh.has_value()) << "no walkable floor near the marker";
    EXPECT_LT(Flat(onMesh->position, feet), 0.05f)
        << "the walkable floor nearest the feet is at (" << onMesh->position.x << ", "
        << onMesh->position.y << ", " << onMesh->position.z << ")";
    EXPECT_LT(std::abs(onMesh->position.y - feet.y), 0.35f);

    // The view the restore leaves: clear sight ahead and walkable floor to walk onto.
    ASSERT_NE(save->player, nullptr);
    ASSERT_NE(save->player->Camera, nullptr);
    Vec3 ahead = save->player->Camera->transform().forward();
    ahead.y = 0;
    ASSERT_GT(std::hypot(ahead.x, ahead.z), 0.5f);
    ahead /= std::hypot(ahead.x, ahead.z);
    gw::RaycastHit sight;
    if (gw::Physics::Raycast(rt.engine(), feet + Vec3{0, kEyeHeight, 0}, ahead, sight, kClearSight,
                             solids))
        ADD_FAILURE() << "the view starts " << sight.distance << " units from "
                      << sight.collider->gameObject().name();
    const Vec3 step = feet + ahead * kWalkAhead;
    const auto there = nav.SamplePosition(step, 0.5f);
    ASSERT_TRUE(there.has_value()) << "no walkable floor " << kWalkAhead << " units ahead";
    EXPECT_LT(Flat(there->position, step), 0.05f) << "the floor ahead is not walkable";
    EXPECT_EQ(nav.CalculatePath(feet, step).status, gw::NavMeshPathStatus::Complete)
        << "the floor ahead cannot be walked to";
}

// The yaw a view's forward points along, 0 north (+z) and 90 east, in 0..360.
float YawOf(const gw::Transform& t) {
    const Vec3 f = t.forward();
    const float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    return yaw < 0 ? yaw + 360 : yaw;
}

// The difference of two yaws, the short way round.
float YawApart(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

// The restore turns the character's view (and, where the drone is in play, the drone's) the
// way its marker faces, and drag-to-look goes on from that facing rather than snapping back.
TEST_P(SavePointSpotTest, ViewsFaceTheirMarkersWay) {
    const SpotCase& c = GetParam();
    if (c.marker != c.loadAt) GTEST_SKIP() << "restored as save point " << c.loadAt;
    Restore();
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->Point, c.loadAt);
    const gw::Transform* spot = save->PointSavesPlayer[static_cast<size_t>(c.marker)];
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(save->player, nullptr);
    ASSERT_NE(save->player->sc, nullptr);
    ASSERT_NE(save->player->Camera, nullptr);
    const float wanted = YawOf(*spot);
    EXPECT_LT(YawApart(YawOf(save->player->Camera->transform()), wanted), 1.0f)
        << "the view faces " << YawOf(save->player->Camera->transform()) << ", its marker "
        << wanted;
    EXPECT_LT(YawApart(save->player->sc->tempCamTarget.y, wanted), 1.0f)
        << "dragging would go on from yaw " << save->player->sc->tempCamTarget.y;

    if (c.loadAt == 0) return;  // the drone is not placed at save point 0
    const EventUi* events = EventUi::instance;
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->setCamControlDrone, nullptr);
    ASSERT_NE(events->setCamControlDrone->camTarget, nullptr);
    ASSERT_LT(static_cast<size_t>(events->AddressPlayer), events->Pos.size());
    const gw::Transform* droneSpot = events->Pos[static_cast<size_t>(events->AddressPlayer)];
    ASSERT_NE(droneSpot, nullptr);
    const float droneWanted = YawOf(*droneSpot);
    EXPECT_LT(YawApart(YawOf(*events->setCamControlDrone->camTarget), droneWanted), 1.0f)
        << "the drone's view faces " << YawOf(*events->setCamControlDrone->camTarget)
        << ", its spot " << droneWanted;
    EXPECT_LT(YawApart(events->setCamControlDrone->tempCamTarget.y, droneWanted), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AllMarkers, SavePointSpotTest,
                         ::testing::Values(SpotCase{0, 0}, SpotCase{1, 1}, SpotCase{2, 1},
                                           SpotCase{3, 3}, SpotCase{4, 4}, SpotCase{5, 5},
                                           SpotCase{6, 6}, SpotCase{7, 7}, SpotCase{8, 8},
                                           SpotCase{9, 9}, SpotCase{10, 10}),
                         [](const auto& param) {
                             return "SavePoint" + std::to_string(param.param.marker);
                         });

}  // namespace
