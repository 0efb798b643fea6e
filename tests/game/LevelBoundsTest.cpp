// The space each level lets the player be in (`LevelBounds`) and the walls that close it. From
// just inside every side of every room, level rays at every height up to the room's top must meet
// something solid before they cross the side, unless they pass into another room of the level: a
// ray that gets out is a way out (a gap, a doorway without a wall above it, a wall a jump clears).
// The soak run found such ways out by playing; these tests keep them closed.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/services/Services.h"
#include "level/LevelBounds.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"

namespace {

using gw::Vec3;

// The sides of every room where a ray from inside leaves the level without meeting anything.
std::vector<std::string> WaysOut(gw::Engine& engine, const LevelBounds& bounds) {
    constexpr float kInside = 0.8f;  // the rays start this far inside a side and end as far out
    constexpr float kStep = 0.5f;
    std::vector<std::string> out;
    for (const LevelBounds::Room& room : bounds.rooms()) {
        const Vec3 lo = room.box.min();
        const Vec3 hi = room.box.max();
        struct Side {
            const char* name;
            int axis;    // 0: x, 2: z
            float line;  // where the side lies on that axis
            float sign;  // the way out
        };
        const Side sides[] = {{"west", 0, lo.x, -1},
                              {"east", 0, hi.x, 1},
                              {"south", 2, lo.z, -1},
                              {"north", 2, hi.z, 1}};
        for (const Side& side : sides) {
            const int along = side.axis == 0 ? 2 : 0;
            int gaps = 0;
            std::string first;
            for (float a = lo[along] + 0.3f; a <= hi[along] - 0.3f; a += kStep) {
                for (float y = std::max(lo.y, 0.0f) + 0.3f; y <= hi.y - 0.2f; y += kStep) {
                    Vec3 from{0, y, 0};
                    from[along] = a;
                    from[side.axis] = side.line - side.sign * kInside;
                    Vec3 dir{0, 0, 0};
                    dir[side.axis] = side.sign;
                    const Vec3 world = bounds.transform().TransformPoint(from);
                    const Vec3 worldDir = bounds.transform().TransformDirection(dir);
                    gw::RaycastHit hit;
                    if (gw::Physics::Raycast(engine, world, worldDir, hit, 2 * kInside)) continue;
                    if (bounds.Contains(world + worldDir * (2 * kInside))) continue;
                    if (gaps++ == 0)
                        first = fmt::format("({:.1f}, {:.1f}, {:.1f})", world.x, y, world.z);
                }
            }
            if (gaps > 0)
                out.push_back(fmt::format("{}, {} side: {} rays get out, the first from {}",
                                          room.name, side.name, gaps, first));
        }
    }
    return out;
}

struct ChapterCase {
    const char* name;
    int point;                  // a save point in the chapter
    int firstPoint, lastPoint;  // the chapter's save points
};

void PrintTo(const ChapterCase& c, std::ostream* os) {
    *os << "chapter " << c.name;
}

class ChapterBoundsTest : public ::testing::TestWithParam<ChapterCase> {};

TEST_P(ChapterBoundsTest, TheRoomsAreClosedAndHoldTheSavePoints) {
    const ChapterCase& c = GetParam();
    gw::TestRuntime rt;
    ServicesOf(rt.engine());
    rt.Register("Playing", 2, BuildPlayingScene);
    Pref::SetPointLoadChapter(rt.engine(), c.point);
    rt.Load("Playing");
    for (int i = 0; i < 3; ++i) rt.Frame();
    ASSERT_NE(MapController::Ins, nullptr);

    const LevelBounds* bounds = ActiveLevelBounds(rt.engine());
    ASSERT_NE(bounds, nullptr) << "one chapter holder, and so one level, is active";
    const gw::Component* holder =
        c.point <= 2   ? static_cast<gw::Component*>(MapController::Ins->Map1)
        : c.point <= 5 ? static_cast<gw::Component*>(MapController::Ins->Map2)
                       : static_cast<gw::Component*>(MapController::Ins->Map3);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(&bounds->gameObject(), &holder->gameObject());
    EXPECT_FALSE(bounds->rooms().empty());

    const SaveGame* save = rt.engine().FindObjectOfType<SaveGame>(true);
    ASSERT_NE(save, nullptr);
    for (int p = c.firstPoint; p <= c.lastPoint; ++p) {
        ASSERT_LT(static_cast<size_t>(p), save->PointSavesPlayer.size());
        const gw::Transform* spot = save->PointSavesPlayer[static_cast<size_t>(p)];
        ASSERT_NE(spot, nullptr);
        EXPECT_TRUE(bounds->Contains(spot->position())) << "save point " << p;
    }

    for (const std::string& way : WaysOut(rt.engine(), *bounds)) ADD_FAILURE() << way;
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterBoundsTest,
                         ::testing::Values(ChapterCase{"one", 0, 0, 2}, ChapterCase{"two", 3, 3, 5},
                                           ChapterCase{"three", 6, 6, 10}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SandboxBoundsTest, TheTestRoomIsClosed) {
    gw::TestRuntime rt;
    ServicesOf(rt.engine());
    rt.Register("Sandbox", 0, BuildSandboxScene);
    rt.Load("Sandbox");
    rt.Frame();
    const LevelBounds* bounds = ActiveLevelBounds(rt.engine());
    ASSERT_NE(bounds, nullptr);
    for (const std::string& way : WaysOut(rt.engine(), *bounds)) ADD_FAILURE() << way;
}

TEST(LevelBoundsTest, RoomsAreInTheOwnersSpaceAndGrowByTheMargin) {
    gw::TestRuntime rt;
    LevelBounds* bounds = nullptr;
    rt.Register("S", 0, [&](gw::Scene& s) {
        gw::GameObject& holder = s.CreateObject("Holder");
        holder.transform().SetPosition({100, 0, 0});
        bounds = &holder.AddComponent<LevelBounds>();
        bounds->Add("hall", {10, 4, 10}, {0, -1, 0});  // corners in any order
        bounds->Add("annex", {10, -1, 0}, {14, 4, 3});
    });
    rt.Load("S");
    ASSERT_NE(bounds, nullptr);
    const struct {
        Vec3 at;
        float margin;
        const char* room;  // null: outside
    } cases[] = {
        {{105, 0, 5}, 0, "hall"},        {{112, 0, 1}, 0, "annex"},
        {{110, 0, 10}, 0, "hall"},       {{105, 0, 5 + 6}, 0, nullptr},
        {{105, 0, 10.2f}, 0.3f, "hall"}, {{105, 4.5f, 5}, 0, nullptr},
        {{5, 0, 5}, 0, nullptr},  // the room's local place, not moved with the holder
        {{112, 0, 5}, 0, nullptr},
    };
    for (const auto& c : cases) {
        const LevelBounds::Room* room = bounds->RoomAt(c.at, c.margin);
        SCOPED_TRACE(fmt::format("({}, {}, {}) margin {}", c.at.x, c.at.y, c.at.z, c.margin));
        if (!c.room) {
            EXPECT_EQ(room, nullptr);
        } else {
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->name, c.room);
        }
    }
}

TEST(LevelBoundsTest, TheActiveLevelIsTheOnlyActiveOne) {
    gw::TestRuntime rt;
    LevelBounds* a = nullptr;
    LevelBounds* b = nullptr;
    rt.Register("S", 0, [&](gw::Scene& s) {
        a = &s.CreateObject("A").AddComponent<LevelBounds>();
        b = &s.CreateObject("B").AddComponent<LevelBounds>();
        b->gameObject().SetActive(false);
    });
    rt.Load("S");
    EXPECT_EQ(ActiveLevelBounds(rt.engine()), a);
    b->gameObject().SetActive(true);
    EXPECT_EQ(ActiveLevelBounds(rt.engine()), nullptr) << "two levels at once: none is played";
    a->SetEnabled(false);
    EXPECT_EQ(ActiveLevelBounds(rt.engine()), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(ActiveLevelBounds(rt.engine()), nullptr);
}

}  // namespace
