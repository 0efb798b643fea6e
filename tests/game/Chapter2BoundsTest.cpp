// Chapter two's rooms are closed: from inside each room a level ray in every direction meets a
// solid wall within the room, away from the doors. A gap lets the player walk off the chapter's
// ground and fall for ever (the soak run found one beside the shelf room).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "boot/Pref.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/services/Services.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"

namespace {

struct Room {
    const char* name;
    gw::Vec3 inside;  // clear of every door line
    float reach;      // beyond the farthest wall, from `inside`
};

TEST(Chapter2Bounds, EveryRoomIsClosedOnAllSides) {
    gw::TestRuntime rt;
    ServicesOf(rt.engine());
    rt.Register("Playing", 2, BuildPlayingScene);
    Pref::SetPointLoadChapter(rt.engine(), 5);
    rt.Load("Playing");
    for (int i = 0; i < 3; ++i) rt.Frame();
    ASSERT_NE(MapController::Ins, nullptr);
    ASSERT_TRUE(MapController::Ins->Map2->gameObject().activeInHierarchy());

    const Room rooms[] = {
        {"lobby", {305, 1, 0}, 51},       {"library", {305, 1, 20}, 51},
        {"shelf room", {305, 1, 35}, 51}, {"shelf room's east end", {330, 1, 37}, 51},
        {"arena", {305, 1, 55}, 51},
    };
    const gw::Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Room& room : rooms) {
        for (const gw::Vec3& d : directions) {
            gw::RaycastHit hit;
            EXPECT_TRUE(gw::Physics::Raycast(rt.engine(), room.inside, d, hit, room.reach))
                << fmt::format("the {} is open toward ({}, {})", room.name, d.x, d.z);
        }
    }
}

}  // namespace
