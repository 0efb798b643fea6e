/*
 * Moves a PathFollower along short waypoint paths in a real Engine and compares the order of its
 * callbacks and its position with values worked out by hand. With a speed of one unit a second and
 * waypoints one unit apart, elapsed seconds equal distance travelled. Both callbacks write to one
 * log, so the tests can check how waypoint and end events interleave. StartMove has to follow any
 * change of path or start point, whereas speed and direction may change on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"

using namespace gw;

namespace {

// A straight path of waypoints 0..n-1, one unit apart along +x, and a follower at 1 unit/s
// that logs what it reaches with the time.
class PathFollowerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.scenes().Register("S", 0, [this](Scene& s) {
            // This lambda runs during LoadNow, so both pointers are set before the lines after it
            // use them.
            path = &s.CreateObject("Path L1").AddComponent<WaypointPath>();
            path->SetWaypoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
            follower = &s.CreateObject("Walker").AddComponent<PathFollower>();
        });
        e.scenes().LoadNow("S");
        follower->speed = 1;
        follower->SetPath(path);
        follower->onWaypointReached = [this](int i) { log.push_back(std::to_string(i)); };
        follower->onPathEnd = [this] { log.push_back("end"); };
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest tick, so a product that lands just under a whole number
        // does not lose one. For example, 0.9 s becomes 45 ticks of 0.02 s.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) e.Tick(0.02f);
    }
    float x() const { return follower->transform().position().x; }

    Engine e;
    WaypointPath* path = nullptr;
    PathFollower* follower = nullptr;
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PathFollowerTest, ReachesEachWaypointThenTheEndInOrder) {
    path->SetWaypointEvent(1, [this] { log.push_back("path event 1"); });
    follower->transform().SetPosition({5, 0, 5});
    follower->StartMove();
    EXPECT_EQ(follower->transform().position(), Vec3(0, 0, 0));  // jumps to the first point
    e.Tick(0.02f);
    EXPECT_EQ(log, (Events{"0"}));
    // One tick and 0.9 s cover 0.92 units at most, still short of waypoint 1. The next 0.2 s
    // carries the follower past it.
    Run(0.9f);
    EXPECT_EQ(log, (Events{"0"}));
    Run(0.2f);
    // The path's own event for a waypoint fires before the follower's callback for it.
    EXPECT_EQ(log, (Events{"0", "path event 1", "1"}));
    EXPECT_EQ(follower->currentPoint(), 1);
    Run(2);
    EXPECT_EQ(log, (Events{"0", "path event 1", "1", "2", "end"}));
    EXPECT_FALSE(follower->isRunning());
    EXPECT_FLOAT_EQ(x(), 2);
}

TEST_F(PathFollowerTest, StartsFromAGivenWaypointOrTravelsToIt) {
    follower->startPoint = 1;
    follower->StartMove();
    EXPECT_FLOAT_EQ(x(), 1);
    Run(1.1f);
    EXPECT_EQ(log, (Events{"1", "2", "end"}));

    log.clear();
    follower->startPoint = 0;
    follower->moveToPath = true;
    // The follower stands three units from waypoint 0, so after 1 s it is at z = -2. It arrives
    // within the following 2.1 s and only then reports the waypoint.
    follower->transform().SetPosition({0, 0, -3});
    follower->StartMove();
    Run(1);
    EXPECT_NEAR(follower->transform().position().z, -2, 1e-3f);  // on its way, no jump
    EXPECT_TRUE(log.empty());
    Run(2.1f);
    EXPECT_EQ(log, (Events{"0"}));
}

TEST_F(PathFollowerTest, ReverseAndLoopModes) {
    struct Case {
        const char* name;
        PathLoopMode mode;
        bool reverse;
        int start;
        float seconds;
        // In ping-pong, waypoints 0, 1 and 2 come at 0, 1 and 2 s, then 1 and 0 at 3 and 4 s, then
        // 1 and 2 at 5 and 6 s. The turning point is not reported twice. An open loop jumps back
        // instead, so its first waypoint is logged again right after the end, with no travel time
        // between them.
        Events want;
    };
    // One unit a second over waypoints one unit apart: a waypoint every second.
    // clang-format off
    const Case cases[] = {
        {"reverse", PathLoopMode::None, true, 2, 5, {"2", "1", "0", "end"}},
        {"loop", PathLoopMode::Loop, false, 0, 4.5f, {"0", "1", "2", "end", "0", "1", "2", "end", "0"}},
        {"loop reversed", PathLoopMode::Loop, true, 2, 4.5f, {"2", "1", "0", "end", "2", "1", "0", "end", "2"}},
        {"ping-pong", PathLoopMode::PingPong, false, 0, 6.5f, {"0", "1", "2", "end", "1", "0", "end", "1", "2", "end"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        follower->loopMode = c.mode;
        follower->SetReverse(c.reverse);
        follower->startPoint = c.start;
        follower->StartMove();
        Run(c.seconds);
        EXPECT_EQ(log, c.want);
        // The cases share one follower, and a looping one would otherwise still be running when
        // the next case sets it up.
        follower->Stop();
    }
}

TEST_F(PathFollowerTest, ClosedLoopTravelsBackToTheFirstPoint) {
    follower->loopMode = PathLoopMode::Loop;
    follower->closeLoop = true;
    follower->StartMove();
    Run(3);  // 0, 1, 2 and one unit back along the closing segment
    // The end is reported at the last waypoint, before the closing segment; waypoint 0 follows
    // only after the way back has been travelled.
    EXPECT_EQ(log, (Events{"0", "1", "2", "end"}));
    // The tolerance is a little more than the 0.02 units covered in one tick.
    EXPECT_NEAR(x(), 1, 0.03f);
    Run(1.1f);
    EXPECT_EQ(log, (Events{"0", "1", "2", "end", "0"}));
}

TEST_F(PathFollowerTest, PausesUntilResumedOrForATime) {
    follower->StartMove();
    Run(0.5f);
    follower->Pause();
    Run(3);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    EXPECT_TRUE(follower->isPaused());
    follower->Resume();
    Run(0.5f);
    EXPECT_NEAR(x(), 1, 1e-3f);

    // A pause with a length ends by itself, unlike the one above, which lasts until Resume.
    follower->Pause(1);
    Run(0.5f);
    EXPECT_NEAR(x(), 1, 1e-3f);
    Run(0.7f);  // resumed after 1 s, then 0.2 s of travel
    EXPECT_NEAR(x(), 1.2f, 1e-3f);
    EXPECT_FALSE(follower->isPaused());
}

TEST_F(PathFollowerTest, SpeedChangesWhileMoving) {
    follower->StartMove();
    Run(0.5f);
    // Half a second at 1 and half a second at 3 give 0.5 + 1.5 = 2 units. The new speed applies
    // without another StartMove.
    follower->speed = 3;
    Run(0.5f);
    EXPECT_NEAR(x(), 2, 1e-3f);
}

TEST_F(PathFollowerTest, ReversingMidSegmentHeadsBack) {
    path->SetWaypoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    follower->StartMove();
    Run(1.5f);  // between 1 and 2
    follower->SetReverse(true);
    Run(1);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    // Waypoint 1 appears twice because it is passed once in each direction, going out to 1.5 and
    // coming back to 0.5.
    EXPECT_EQ(log, (Events{"0", "1", "1"}));
    follower->SetReverse(false);
    Run(0.3f);
    EXPECT_NEAR(x(), 0.8f, 1e-3f);
}

TEST_F(PathFollowerTest, CallbacksMayPauseStopOrRepath) {
    // A lift that stops at waypoint 1 until called on.
    follower->onWaypointReached = [this](int i) {
        log.push_back(std::to_string(i));
        // Pausing inside the callback must take effect at once: the follower stays exactly on the
        // waypoint and does not spend the rest of the tick's movement. Resume later does not
        // report the waypoint again.
        if (i == 1) follower->Pause();
    };
    follower->StartMove();
    Run(3);
    EXPECT_EQ(log, (Events{"0", "1"}));
    EXPECT_FLOAT_EQ(x(), 1);
    follower->Resume();
    Run(2);
    EXPECT_EQ(log, (Events{"0", "1", "2", "end"}));

    // The end of one path hands over to another.
    WaypointPath& second =
        e.scenes().activeScene()->CreateObject("Path L2").AddComponent<WaypointPath>();
    second.SetWaypoints({{2, 0, 0}, {2, 0, 1}});
    log.clear();
    follower->onWaypointReached = [this](int i) { log.push_back(std::to_string(i)); };
    follower->onPathEnd = [&] {
        log.push_back("end");
        // Without this check the end of the second path would start it again, and the log would
        // never settle.
        if (follower->path() == path) {
            follower->SetPath(&second);
            follower->StartMove();
        }
    };
    follower->StartMove();
    Run(4);
    // Two seconds on the first path and one on the second fit into the four that are run. The
    // handover shows no jump because the second path begins where the first one ended.
    EXPECT_EQ(log, (Events{"0", "1", "2", "end", "0", "1", "end"}));
    EXPECT_NEAR(follower->transform().position().z, 1, 1e-4f);
}

TEST_F(PathFollowerTest, BadDataIsLoggedAndSkipped) {
    LogCapture logged;
    follower->startPoint = 7;
    follower->StartMove();
    // The path has only waypoints 0 to 2. A bad index is logged and the move still starts, while a
    // missing path is logged and nothing starts.
    EXPECT_TRUE(logged.Contains("start waypoint 7"));
    EXPECT_FLOAT_EQ(x(), 2);  // clamped to the last waypoint
    follower->SetPath(nullptr);
    follower->StartMove();
    EXPECT_FALSE(follower->isRunning());
    EXPECT_TRUE(logged.Contains("no path"));

    // The path's object destroyed under a running follower.
    follower->SetPath(path);
    follower->startPoint = 0;
    follower->StartMove();
    // The follower still refers to this path, so it has to notice the loss and stop by itself
    // rather than go on reading waypoints. Don't use the fixture's pointer after this.
    e.Destroy(&path->gameObject());
    Run(0.1f);
    EXPECT_FALSE(follower->isRunning());
}

TEST_F(PathFollowerTest, OrientsAlongTheWayWhenAsked) {
    path->SetWaypoints({{0, 0, 0}, {0, 0, -4}});
    follower->orientToPath = true;
    follower->StartMove();
    Run(1);
    // The segment is four units long, so after 1 s the follower is still moving, and its forward
    // direction must match the way's (0, 0, -1).
    EXPECT_NEAR(follower->transform().forward().z, -1, 1e-4f);
}
