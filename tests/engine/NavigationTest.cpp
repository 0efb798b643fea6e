#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <functional>

#include "NavBoxes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"

using namespace gw;
using gw::test::Box;

namespace {

// Runs `fn` in this component's Update (to act inside a frame).
struct InFrame : Component {
    GW_COMPONENT(InFrame, Component);

    std::function<void()> fn;
    void Update() override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

class NavigationTest : public ::testing::Test {
  protected:
    void Load(std::function<void(Scene&)> build) {
        e.scenes().Register("S", 0, std::move(build));
        e.scenes().LoadNow("S");
    }
    NavigationWorld& nav() { return e.ModuleOrCreate<NavigationWorld>(); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) e.Tick(0.02f);
    }
    Engine e;
};

// Would the segment a-b pass through the footprint of a box (x/z half sizes around c)?
bool CrossesFootprint(Vec3 a, Vec3 b, Vec3 c, Vec2 half) {
    for (int i = 0; i <= 100; ++i) {
        const Vec3 p = a + (b - a) * (i / 100.0f);
        if (std::abs(p.x - c.x) < half.x && std::abs(p.z - c.z) < half.y) return true;
    }
    return false;
}

}  // namespace

TEST_F(NavigationTest, PathGoesAroundAnObstacle) {
    Load([](Scene& s) {
        Box(s, "Floor", {0, -0.05f, 0}, {20, 0.1f, 20});
        Box(s, "Wall", {0, 1, 0}, {1, 2, 12}, false);
    });
    const NavMeshPath path = nav().CalculatePath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 5, 0.01f);
    // Around the end of the wall (|z| >= 6 plus the agent radius), never through it.
    float furthest = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(CrossesFootprint(path.corners[i - 1], path.corners[i], {0, 0, 0}, {0.5f, 6}));
        furthest = std::max(furthest, std::abs(path.corners[i].z));
    }
    // The radius beyond the wall's end, less what the outline may cut off (1.3 cells).
    EXPECT_GE(furthest, 6.5f - 1.3f * 0.25f);
    EXPECT_GT(path.Length(), 2 * std::sqrt(25.0f + 36.0f) - 0.1f);
}

TEST_F(NavigationTest, AddingAndRemovingAWalkablePieceChangesThePath) {
    GameObject* bridge = nullptr;
    Load([&](Scene& s) {
        Box(s, "West", {-6, -0.05f, 0}, {10, 0.1f, 6});
        Box(s, "East", {6, -0.05f, 0}, {10, 0.1f, 6});
        bridge = &Box(s, "Bridge", {0, -0.05f, 0}, {4, 0.1f, 2});
        bridge->SetActive(false);
    });
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Partial);

    bridge->SetActive(true);  // added
    e.Tick(0.02f);
    const NavMeshPath across = nav().CalculatePath({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(across.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(across.Length(), 12, 0.2f);

    bridge->transform().Translate({0, 0, 10});  // moved away: the gap is back
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Partial);

    bridge->transform().Translate({0, 0, -10});
    e.Tick(0.02f);
    ASSERT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Complete);
    e.Destroy(bridge);  // removed
    e.Tick(0.02f);
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Partial);
}

TEST_F(NavigationTest, AMarkedColliderGivesItsBoxAndResizingItRebuilds) {
    BoxCollider* bridge = nullptr;
    Load([&](Scene& s) {
        Box(s, "West", {-6, -0.05f, 0}, {10, 0.1f, 6});
        Box(s, "East", {6, -0.05f, 0}, {10, 0.1f, 6});
        GameObject& b = s.CreateObject("Bridge");
        b.transform().SetPosition({0, -0.05f, 0});
        // The walkable marker's own box is far too small; the collider's is what counts.
        b.AddComponent<NavMeshWalkable>().SetSize({0.1f, 0.1f, 0.1f});
        bridge = &b.AddComponent<BoxCollider>(Vec3{4, 0.1f, 2});
    });
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Complete);
    bridge->SetSize({0.2f, 0.1f, 2});  // the bridge shrinks to a plank: the gap is back
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Partial);

    // A collider put on later is the one that counts, and is followed when it grows.
    GameObject& obj = bridge->gameObject();
    e.Destroy(bridge);
    e.Tick(0.02f);
    e.Tick(0.02f);
    BoxCollider& again = obj.AddComponent<BoxCollider>(Vec3{0.2f, 0.1f, 2});
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Partial);
    again.SetSize({4, 0.1f, 2});
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Complete);
}

// A marker that gets its first collider only later takes the collider's box from then on.
TEST_F(NavigationTest, AColliderAddedToAMarkerGivesItsBox) {
    GameObject* bridge = nullptr;
    Load([&](Scene& s) {
        Box(s, "West", {-6, -0.05f, 0}, {10, 0.1f, 6});
        Box(s, "East", {6, -0.05f, 0}, {10, 0.1f, 6});
        bridge = &s.CreateObject("Bridge");
        bridge->transform().SetPosition({0, -0.05f, 0});
        bridge->AddComponent<NavMeshWalkable>().SetSize({0.1f, 0.1f, 0.1f});
    });
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Partial);
    bridge->AddComponent<BoxCollider>(Vec3{4, 0.1f, 2});
    e.Tick(0.02f);
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Complete);
}

TEST_F(NavigationTest, RebuildsAtMostOnceAFrame) {
    GameObject* bridge = nullptr;
    InFrame* in = nullptr;
    Load([&](Scene& s) {
        Box(s, "West", {-6, -0.05f, 0}, {10, 0.1f, 6});
        Box(s, "East", {6, -0.05f, 0}, {10, 0.1f, 6});
        bridge = &Box(s, "Bridge", {0, -0.05f, 0}, {4, 0.1f, 2});
        in = &s.CreateObject("Driver").AddComponent<InFrame>();
    });
    e.Tick(0.02f);
    ASSERT_FALSE(nav().dirty());
    const int before = nav().buildCount();
    bool crossedAfterFirstChange = false;
    bool crossedAfterSecondChange = false;
    in->fn = [&] {
        bridge->SetActive(false);  // a query after this builds now...
        crossedAfterFirstChange =
            nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status == NavMeshPathStatus::Complete;
        bridge->SetActive(true);  // ...but this change waits for the next frame
        crossedAfterSecondChange =
            nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status == NavMeshPathStatus::Complete;
    };
    e.Tick(0.02f);
    EXPECT_FALSE(crossedAfterFirstChange);
    EXPECT_FALSE(crossedAfterSecondChange);
    EXPECT_EQ(nav().buildCount(), before + 1);
    EXPECT_TRUE(nav().dirty());
    e.Tick(0.02f);
    EXPECT_EQ(nav().buildCount(), before + 2);
    EXPECT_FALSE(nav().dirty());
    EXPECT_EQ(nav().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavMeshPathStatus::Complete);

    // Several pieces changed in one frame still make one build.
    for (int i = 0; i < 3; ++i)
        Box(*e.scenes().activeScene(), "Extra", {0, 0, 20.0f + 5 * i}, {2, 0.1f, 2});
    e.Tick(0.02f);
    EXPECT_EQ(nav().buildCount(), before + 3);
    e.Tick(0.02f);
    EXPECT_EQ(nav().buildCount(), before + 3);  // nothing changed: no build
}

TEST_F(NavigationTest, SamplePositionFindsTheSurfaceWithinTheDistanceOnly) {
    Load([](Scene& s) { Box(s, "Floor", {0, -0.05f, 0}, {20, 0.1f, 20}); });
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
        float distance;
        float tolerance = 0.05f;
    };
    // The surface is y = 0 for |x|, |z| <= 9.5 (the floor less the agents' radius).
    const Case cases[] = {
        {{3, 0.5f, 3}, 1, true, 0.5f},         // above, within 1
        {{3, 0.99f, 3}, 1, true, 0.99f},       // just within
        {{3, 1.5f, 3}, 1, false, 0},           // above, beyond 1
        {{3, -0.6f, 3}, 1, true, 0.6f},        // below the surface
        {{10.2f, 0, 0}, 1, true, 0.8f, 0.2f},  // beside the edge (outline simplified)
        {{11, 0, 0}, 1, false, 0},             // too far beside it
        {{3, 1.5f, 3}, 2, true, 1.5f},         // a larger search finds it
        {{3, 0.5f, 3}, -1, false, 0},          // a negative distance finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z
                                        << " within " << c.maxDistance);
        const auto hit = nav().SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, c.tolerance);
        EXPECT_NEAR(hit->position.y, 0, 0.05f);
        EXPECT_NEAR(glm::length(hit->position - c.point), hit->distance, 1e-4f);
    }
}

// Wide nearest-point lookups take a shortcut through a small box about the point; their answers
// must be exactly those of Detour's own lookup over the whole box, wherever the point is: on the
// floor, on a step, inside an obstacle, in the air, under the floor, beside the edge.
TEST_F(NavigationTest, WideNearestLookupsMatchDetoursWholeBoxLookup) {
    Load([](Scene& s) {
        Box(s, "Floor", {0, -0.05f, 0}, {12, 0.1f, 12});
        Box(s, "Step", {3, 0.15f, 3}, {3, 0.3f, 3});   // within the step height
        Box(s, "Deck", {-3, 0.9f, -3}, {3, 1.8f, 3});  // a raised floor, not climbable
        Box(s, "Pillar", {2, 1, -3}, {1.5f, 2, 1.5f}, false);
        Box(s, "Wall", {-2, 1, 3.5f}, {4, 2, 0.5f}, false);
    });
    nav().EnsureUpToDate();
    ASSERT_TRUE(nav().hasMesh());
    dtNavMeshQuery* q = nav().query();
    int checked = 0;
    for (const Vec3 extents : {Vec3{4, 4, 4}, Vec3{2, 3, 2}, Vec3{6, 1.5f, 6}}) {
        for (float y : {-1.2f, 0.0f, 0.35f, 0.8f, 1.9f, 2.7f})
            for (float x = -7.5f; x <= 7.5f; x += 0.37f)
                for (float z = -7.5f; z <= 7.5f; z += 0.41f) {
                    const float c[3] = {x, y, z};
                    const float e[3] = {extents.x, extents.y, extents.z};
                    dtPolyRef want = 0;
                    float wantAt[3] = {x, y, z};
                    q->findNearestPoly(c, e, &nav().filter(), &want, wantAt);
                    Vec3 at{0};
                    const unsigned got = nav().FindNearest({x, y, z}, extents, &at);
                    ASSERT_EQ(got, want) << x << "," << y << "," << z;
                    if (!want) continue;
                    ASSERT_EQ(at, (Vec3{wantAt[0], wantAt[1], wantAt[2]}))
                        << x << "," << y << "," << z;
                    ++checked;
                }
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(NavigationTest, NoWalkableGeometryMeansNoMesh) {
    Load([](Scene& s) { Box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false); });
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 5).has_value());
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(nav().CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::Invalid);
}

TEST_F(NavigationTest, SteepFacesAreNotWalkable) {
    Load([](Scene& s) {
        GameObject& ramp = Box(s, "Ramp", {0, 0, 0}, {10, 0.1f, 10});
        ramp.transform().SetEulerAngles({60, 0, 0});
    });
    EXPECT_FALSE(nav().hasMesh());
}

// Tiles. The tests below ask for tiles of 32 cells of 0.25 (8 units) a side, so that small
// rooms cover many; their corners are at 1.75 + 8k in x and z, and a tile also looks 1.25 units
// (the radius and three cells) beyond its edges.
void UseSmallTiles(NavigationWorld& nav) {
    NavMeshBuildSettings s = nav.buildSettings();
    s.tileSize = 32;
    nav.SetBuildSettings(s);
}

TEST_F(NavigationTest, PathsCrossTileEdgesAsIfTheMeshWereOnePiece) {
    auto scene = [](Scene& s) {
        // A long hall over many tiles, one box for its whole floor, and a wall across the
        // middle that spans tiles too, with a way round at its south end.
        Box(s, "Floor", {0, -0.05f, 0}, {40, 0.1f, 12});
        Box(s, "Wall", {1.9f, 1, 1.5f}, {1, 2, 9}, false);
    };
    Load(scene);
    UseSmallTiles(nav());
    nav().EnsureUpToDate();
    EXPECT_GT(nav().tileCount(), 10);
    const NavMeshPath tiled = nav().CalculatePath({-18, 0, 1}, {18, 0, 1});
    ASSERT_EQ(tiled.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(tiled.corners.back().x, 18, 0.01f);
    for (size_t i = 1; i < tiled.corners.size(); ++i)
        EXPECT_FALSE(CrossesFootprint(tiled.corners[i - 1], tiled.corners[i], {1.9f, 0, 1.5f},
                                      {0.5f, 4.5f}));
    // A straight run along the hall crosses every tile edge on its way without a corner.
    const NavMeshPath straight = nav().CalculatePath({-18, 0, -5}, {18, 0, -5});
    ASSERT_EQ(straight.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(straight.corners.size(), 2u);

    EXPECT_NEAR(straight.Length(), 36, 0.05f);

    // A few big tiles (their edges far from the wall) find the same way round.
    NavMeshBuildSettings bigTiles = nav().buildSettings();
    bigTiles.tileSize = 256;  // 64 units
    nav().SetBuildSettings(bigTiles);
    nav().EnsureUpToDate();
    EXPECT_LE(nav().tileCount(), 4);
    const NavMeshPath whole = nav().CalculatePath({-18, 0, 1}, {18, 0, 1});
    ASSERT_EQ(whole.status, NavMeshPathStatus::Complete);
    // (The outlines about the wall's end may differ by what simplifying them cuts off.)
    EXPECT_NEAR(tiled.Length(), whole.Length(), 2 * 1.3f * 0.25f);
}

TEST_F(NavigationTest, ADoorOpensAndClosesTheWayRebuildingOnlyItsTiles) {
    GameObject* door = nullptr;
    Load([&](Scene& s) {
        Box(s, "West", {-10, -0.05f, 0}, {20, 0.1f, 20});
        Box(s, "East", {10, -0.05f, 0}, {20, 0.1f, 20});
        // Walls across the rooms with a doorway from z = 1 to 3, the door panel in it.
        Box(s, "WallSouth", {0.5f, 1, -4.5f}, {1, 2, 11}, false);
        Box(s, "WallNorth", {0.5f, 1, 6.5f}, {1, 2, 7}, false);
        door = &Box(s, "Door", {0.5f, 1, 2}, {1, 2, 2}, false);
    });
    UseSmallTiles(nav());
    const Vec3 from{-6, 0, 2}, to{6, 0, 2};
    EXPECT_EQ(nav().CalculatePath(from, to).status, NavMeshPathStatus::Partial);
    const int tiles = nav().tileCount();
    ASSERT_GT(tiles, 10);

    struct Step {
        const char* what;
        std::function<void()> change;
        NavMeshPathStatus status;
    };
    const Step steps[] = {
        {"opened", [&] { door->SetActive(false); }, NavMeshPathStatus::Complete},
        {"closed", [&] { door->SetActive(true); }, NavMeshPathStatus::Partial},
        {"slid aside",
         [&] {
             door->transform().Translate({0, 0, 2});
         },
         NavMeshPathStatus::Complete},  // now in front of the north wall
        {"slid back",
         [&] {
             door->transform().Translate({0, 0, -2});
         },
         NavMeshPathStatus::Partial},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const unsigned version = nav().meshVersion();
        step.change();
        e.Tick(0.02f);
        EXPECT_GT(nav().meshVersion(), version);
        EXPECT_EQ(nav().CalculatePath(from, to).status, step.status);
        // The door's tiles and those within reach of it: a handful, not the whole mesh.
        EXPECT_GT(nav().lastBuildTileCount(), 0);
        EXPECT_LE(nav().lastBuildTileCount(), 12);
        EXPECT_EQ(nav().tileCount(), tiles);
    }
}

TEST_F(NavigationTest, AnObstacleCutsTheFloorOfTheNeighbouringTileAndGivesItBack) {
    GameObject* crate = nullptr;
    Load([&](Scene& s) {
        Box(s, "Floor", {0, -0.05f, 0}, {40, 0.1f, 40});
        // Wholly in the tile from x = 1.75 to 9.75, its east side just short of that edge.
        crate = &Box(s, "Crate", {9.1f, 1, 2}, {1.2f, 2, 1.2f}, false);
    });
    // Beside the crate, over the edge in the next tile, within the agents' radius of it.
    const Vec3 beside{9.9f, 0, 2};
    EXPECT_FALSE(nav().SamplePosition(beside, 0.1f).has_value());
    crate->SetActive(false);
    e.Tick(0.02f);
    EXPECT_TRUE(nav().SamplePosition(beside, 0.1f).has_value());
    crate->SetActive(true);
    e.Tick(0.02f);
    EXPECT_FALSE(nav().SamplePosition(beside, 0.1f).has_value());
    EXPECT_LT(nav().lastBuildTileCount(), nav().tileCount());
}

TEST_F(NavigationTest, RemovingTheOnlyFloorLeavesNoMeshAndAnotherBringsItBack) {
    GameObject* floor = nullptr;
    Load([&](Scene& s) {
        floor = &Box(s, "Floor", {0, -0.05f, 0}, {10, 0.1f, 10});
        Box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    });
    ASSERT_TRUE(nav().SamplePosition({2, 0, 2}, 0.5f).has_value());
    e.Destroy(floor);
    e.Tick(0.02f);
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(nav().tileCount(), 0);
    EXPECT_EQ(nav().query(), nullptr);
    EXPECT_FALSE(nav().SamplePosition({2, 0, 2}, 0.5f).has_value());
    EXPECT_EQ(nav().CalculatePath({2, 0, 2}, {-2, 0, -2}).status, NavMeshPathStatus::Invalid);

    Box(*e.scenes().activeScene(), "Floor2", {20, -0.05f, 0}, {6, 0.1f, 6});
    e.Tick(0.02f);
    EXPECT_TRUE(nav().hasMesh());
    EXPECT_TRUE(nav().SamplePosition({20, 0, 0}, 0.5f).has_value());
    EXPECT_FALSE(nav().SamplePosition({2, 0, 2}, 0.5f).has_value());
}

TEST_F(NavigationTest, AnEmptySceneHasNoMeshAndAnswersEveryQuery) {
    Load([](Scene&) {});
    nav().EnsureUpToDate();
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(nav().tileCount(), 0);
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 100).has_value());
    EXPECT_EQ(nav().CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::Invalid);
    EXPECT_EQ(nav().FindNearest({0, 0, 0}, {5, 5, 5}, nullptr), 0u);
}

TEST_F(NavigationTest, RefusesTileSizesOutOfRange) {
    Load([](Scene& s) { Box(s, "Floor", {0, -0.05f, 0}, {10, 0.1f, 10}); });
    for (int size : {0, 7, 513, -16}) {
        NavMeshBuildSettings bad = nav().buildSettings();
        bad.tileSize = size;
        nav().SetBuildSettings(bad);
        EXPECT_EQ(nav().buildSettings().tileSize, NavMeshBuildSettings{}.tileSize) << size;
    }
    EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 0.5f).has_value());
}

// Agents.

class AgentTest : public NavigationTest {
  protected:
    NavMeshAgent& Agent(Vec3 at) {
        GameObject& o = e.scenes().activeScene()->CreateObject("Agent");
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    void Arena() {
        Load([](Scene& s) {
            Box(s, "Floor", {0, -0.05f, 0}, {20, 0.1f, 20});
            Box(s, "Wall", {0, 1, 0}, {1, 2, 12}, false);
        });
    }
};

TEST_F(AgentTest, WalksAroundTheObstacleAndStops) {
    Arena();
    NavMeshAgent& a = Agent({-5, 0, 0});
    a.speed = 4;
    a.acceleration = 10;
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    const float planned = a.remainingDistance();
    EXPECT_GT(planned, 14);
    float lastRemaining = planned;
    Vec3 last = a.transform().position();
    float fastest = 0;
    for (int i = 0; i < 400; ++i) {
        e.Tick(0.02f);
        const Vec3 now = a.transform().position();
        EXPECT_FALSE(CrossesFootprint(last, now, {0, 0, 0}, {0.5f, 6}));
        const float step = glm::length(now - last) / 0.02f;
        if (i == 0) {
            EXPECT_LE(step, 10 * 0.02f + 1e-3f);  // acceleration limits the start
        }
        fastest = std::max(fastest, step);
        EXPECT_LE(a.remainingDistance(), lastRemaining + 1e-3f);
        lastRemaining = a.remainingDistance();
        last = now;
    }
    EXPECT_LE(fastest, 4 + 1e-2f);
    EXPECT_GT(fastest, 3.9f);
    EXPECT_NEAR(a.transform().position().x, 5, 0.01f);
    EXPECT_NEAR(a.transform().position().z, 0, 0.01f);
    EXPECT_NEAR(a.remainingDistance(), 0, 1e-3f);
    EXPECT_EQ(a.velocity(), Vec3(0, 0, 0));
}

TEST_F(AgentTest, ComesToRestAtTheStoppingDistance) {
    Load([](Scene& s) { Box(s, "Floor", {0, -0.05f, 0}, {30, 0.1f, 6}); });
    NavMeshAgent& a = Agent({-10, 0, 0});
    a.stoppingDistance = 2;
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    Run(10);
    EXPECT_NEAR(a.remainingDistance(), 2, 0.15f);
    EXPECT_LE(a.remainingDistance(), 2 + 0.15f);
    EXPECT_NEAR(glm::length(a.velocity()), 0, 1e-3f);
    EXPECT_TRUE(a.hasPath());
}

TEST_F(AgentTest, StoppedAgentHoldsItsPathAndGoesOn) {
    Load([](Scene& s) { Box(s, "Floor", {0, -0.05f, 0}, {30, 0.1f, 6}); });
    NavMeshAgent& a = Agent({-10, 0, 0});
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    Run(1);
    a.isStopped = true;
    a.SetVelocity({0, 0, 0});
    const Vec3 held = a.transform().position();
    Run(1);
    EXPECT_NEAR(glm::length(a.transform().position() - held), 0, 1e-4f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    Run(10);
    EXPECT_NEAR(a.transform().position().x, 10, 0.01f);
}

TEST_F(AgentTest, WarpAndOutsideMovesPutTheAgentOnTheMesh) {
    Arena();
    NavMeshAgent& a = Agent({-5, 0, 0});
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    EXPECT_TRUE(a.Warp({-5, 0.3f, 5}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_NEAR(a.transform().position().y, 0, 0.05f);
    EXPECT_NEAR(a.transform().position().z, 5, 1e-3f);
    {
        LogCapture log;
        EXPECT_FALSE(a.Warp({50, 0, 50}));
        EXPECT_TRUE(log.Contains("no walkable point"));
    }
    // Moving the transform from outside is a warp: the path is planned again from there.
    ASSERT_TRUE(a.SetDestination({5, 0, 5}));
    a.transform().SetPosition({-5, 0, -5});
    e.Tick(0.02f);
    EXPECT_NEAR(a.transform().position().z, -5, 0.1f);
    EXPECT_GT(a.remainingDistance(), 14);
}

TEST_F(AgentTest, RefusesDestinationsWhenDisabledOrOffTheMesh) {
    Arena();
    NavMeshAgent& a = Agent({-5, 0, 0});
    a.SetEnabled(false);
    {
        LogCapture log;
        EXPECT_FALSE(a.SetDestination({5, 0, 0}));
        EXPECT_TRUE(log.Contains("not active"));
    }
    a.SetEnabled(true);
    EXPECT_FALSE(a.SetDestination({50, 0, 50}));  // nothing walkable near it
    EXPECT_FALSE(a.hasPath());
    NavMeshAgent& stray = Agent({50, 0, 50});
    LogCapture log;
    EXPECT_FALSE(stray.SetDestination({0, 0, 0}));
    EXPECT_FALSE(stray.isOnNavMesh());
    EXPECT_TRUE(log.Contains("not on the walkable mesh"));
}

TEST_F(AgentTest, ReplansWhenTheWayIsCutOffAndReopened) {
    GameObject* bridge = nullptr;
    Load([&](Scene& s) {
        Box(s, "West", {-6, -0.05f, 0}, {10, 0.1f, 6});
        Box(s, "East", {6, -0.05f, 0}, {10, 0.1f, 6});
        bridge = &Box(s, "Bridge", {0, -0.05f, 0}, {4, 0.1f, 2});
    });
    NavMeshAgent& a = Agent({-8, 0, 0});
    ASSERT_TRUE(a.SetDestination({8, 0, 0}));
    EXPECT_FALSE(a.pathPartial());
    bridge->SetActive(false);  // the floor piece falls
    e.Tick(0.02f);
    e.Tick(0.02f);
    EXPECT_TRUE(a.pathPartial());
    Run(5);
    EXPECT_LT(a.transform().position().x, -1);  // waits at the edge of its side
    bridge->SetActive(true);
    Run(6);
    EXPECT_NEAR(a.transform().position().x, 8, 0.01f);
}

TEST_F(AgentTest, IsDeterministic) {
    auto runOnce = [] {
        Engine eng;
        eng.scenes().Register("S", 0, [](Scene& s) {
            Box(s, "Floor", {0, -0.05f, 0}, {20, 0.1f, 20});
            Box(s, "Wall", {0, 1, 0}, {1, 2, 12}, false);
            GameObject& o = s.CreateObject("Agent");
            o.transform().SetPosition({-5, 0, 0});
            o.AddComponent<NavMeshAgent>();
        });
        eng.scenes().LoadNow("S");
        auto* a = eng.FindObjectOfType<NavMeshAgent>();
        a->SetDestination({5, 0, 3});
        for (int i = 0; i < 90; ++i) eng.Tick(1 / 60.0f);
        return a->transform().position();
    };
    EXPECT_EQ(runOnce(), runOnce());
}

TEST_F(AgentTest, ChasingAMovingTargetKeepsAGoodPath) {
    Arena();
    NavMeshAgent& a = Agent({-5, 0, 0});
    // The target walks along the far side of the wall in small steps, as a chased player does.
    for (int i = 0; i <= 40; ++i) {
        ASSERT_TRUE(a.SetDestination({5, 0, -2 + 0.1f * i}));
        EXPECT_NEAR(glm::length(a.destination() - Vec3(5, 0, -2 + 0.1f * i)), 0, 0.05f);
        const float fresh =
            nav().CalculatePath(a.transform().position(), {5, 0, -2 + 0.1f * i}).Length();
        EXPECT_LE(a.remainingDistance(), fresh + 0.5f) << "step " << i;  // no worse than a new plan
        e.Tick(0.02f);
    }
    Run(8);
    EXPECT_NEAR(glm::length(a.transform().position() - Vec3(5, 0, 2)), 0, 0.01f);
}
