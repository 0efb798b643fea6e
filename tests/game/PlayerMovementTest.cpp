// The character on the real rig: walking, the robot's grace period, jumps, the two switches
// and the shove volumes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayerTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "player/CollisionPlayer.h"
#include "player/SetMovePlayer.h"
#include "player/SetMovePlayerMap4.h"

namespace {

class PlayerMovementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.Load();
        pm = scene.rig.playerMovement;
        // Settle on the floor.
        scene.rt.AdvanceSeconds(0.5);
        ASSERT_TRUE(pm->isGrounded);
        scene.UseKeyboard();
    }
    PlayerTestScene scene;
    PlayerMovement* pm = nullptr;
};

}  // namespace

TEST_F(PlayerMovementTest, WalksAlongThePivotAndSwitchesTheWalkingState) {
    const gw::Vec3 start = scene.PlayerPos();
    scene.rt.SetAxes(0, 1);
    scene.rt.AdvanceSeconds(1);
    const gw::Vec3 end = scene.PlayerPos();
    EXPECT_NEAR(end.z - start.z, pm->speed * 1.0f, 1.0f);
    EXPECT_NEAR(end.x, start.x, 1e-3);
    EXPECT_NEAR(end.y, start.y, 0.2f) << "the lift of the step does not float the character";
    EXPECT_EQ(scene.Status(), PlayerMovement::kWalk);
    EXPECT_TRUE(pm->checkMove);
    EXPECT_TRUE(scene.map2->BotMap->checkPlayerMove);
    EXPECT_TRUE(pm->CheckMovePlayer2);

    // Turn the pivot a quarter to the right: forward is now +x.
    scene.rig.setCam->tempCamTarget = {0, 90};
    scene.rt.Frames(2);
    const gw::Vec3 before = scene.PlayerPos();
    scene.rt.AdvanceSeconds(0.5);
    EXPECT_GT(scene.PlayerPos().x - before.x, 5.0f);
    EXPECT_NEAR(scene.PlayerPos().z, before.z, 0.05f);
}

TEST_F(PlayerMovementTest, TheRobotKeepsSeeingAStoppedPlayerForTheGraceTime) {
    const float grace = scene.rig.setMovePlayer->time;
    scene.rt.SetAxes(0, 1);
    scene.rt.AdvanceSeconds(0.3);
    scene.rt.SetAxes(0, 0);
    scene.rt.Frame();
    EXPECT_EQ(scene.Status(), PlayerMovement::kStand);
    EXPECT_FALSE(scene.map2->BotMap->checkPlayerMove) << "the detection flag falls at once";
    EXPECT_TRUE(pm->CheckMovePlayer2);

    // Moving again within the grace time cancels the pending fall.
    scene.rt.AdvanceSeconds(grace * 0.6);
    scene.rt.SetAxes(0, 1);
    scene.rt.Frame();
    scene.rt.SetAxes(0, 0);
    scene.rt.Frame();
    scene.rt.AdvanceSeconds(grace * 0.6);
    EXPECT_TRUE(pm->CheckMovePlayer2) << "the first stop's grace period must not end it";
    scene.rt.AdvanceSeconds(grace * 0.5);
    EXPECT_FALSE(pm->CheckMovePlayer2);
}

TEST_F(PlayerMovementTest, JumpsOnlyFromTheGround) {
    const float floorY = scene.PlayerPos().y;
    scene.rt.TapKey(gw::KeyCode::Space);
    EXPECT_GT(pm->velocity.y, 5.0f);
    EXPECT_TRUE(pm->CheckMovePlayer2);
    float peak = floorY;
    bool spaceInAir = false;
    for (int i = 0; i < 150; ++i) {
        scene.rt.Frame();
        peak = std::max(peak, scene.PlayerPos().y);
        if (!spaceInAir && !pm->isGrounded && pm->velocity.y < 0) {
            const float vy = pm->velocity.y;
            scene.rt.TapKey(gw::KeyCode::Space);
            EXPECT_LT(pm->velocity.y, vy) << "Space in the air must not jump again";
            spaceInAir = true;
        }
    }
    EXPECT_TRUE(spaceInAir);
    // The walking step's constant lift carries the character a little above the jump height.
    EXPECT_GT(peak - floorY, pm->jumpHeight);
    EXPECT_LT(peak - floorY, pm->jumpHeight + 1.0f);
    EXPECT_TRUE(pm->isGrounded);
    EXPECT_NEAR(scene.PlayerPos().y, floorY, 0.1f);
    EXPECT_FALSE(pm->CheckMovePlayer2) << "standing after the jump: the grace period ran out";
}

// A running jump on the real rig: how high the feet rise above the take-off and how far the
// character has gone when they come back down through half a unit above it.
struct JumpArc {
    float apex = 0;
    float reach = 0;
};

JumpArc RunningJump(float dt) {
    PlayerTestScene scene(dt);
    scene.Load();
    scene.rt.AdvanceSeconds(0.5);
    scene.UseKeyboard();
    scene.rt.SetAxes(0, 1);
    scene.rt.AdvanceSeconds(0.5);
    const gw::Vec3 takeOff = scene.PlayerPos();
    scene.rt.TapKey(gw::KeyCode::Space);
    JumpArc arc;
    gw::Vec3 last = takeOff;
    for (int i = 0; i < static_cast<int>(3 / dt); ++i) {
        const gw::Vec3 at = i == 0 ? scene.PlayerPos() : (scene.rt.Frame(), scene.PlayerPos());
        arc.apex = std::max(arc.apex, at.y - takeOff.y);
        constexpr float kHeight = 0.5f;
        if (arc.apex > kHeight && at.y - takeOff.y <= kHeight) {
            // Between two frames the arc is nearly straight: interpolate the crossing.
            const float t = (last.y - takeOff.y - kHeight) / (last.y - at.y);
            arc.reach = (last.z + (at.z - last.z) * t) - takeOff.z;
            return arc;
        }
        last = at;
    }
    ADD_FAILURE() << "the jump at dt " << dt << " never came down";
    return arc;
}

TEST(PlayerJump, TheArcIsTheSameAtEveryFrameRate) {
    // Take-off speed sqrt(2 * 2 * 19.62) plus the walking step's lift of 0.1 * 15 units per
    // second, under gravity 19.62: the exact arc's apex and the distance at 15 units per second
    // to the point where it comes down through 0.5.
    const float up = std::sqrt(2 * 2 * 19.62f) + 1.5f;
    const float apex = up * up / (2 * 19.62f);
    const float down = (up + std::sqrt(up * up - 2 * 19.62f * 0.5f)) / 19.62f;
    const float reach = 15 * down;
    for (const float dt : {1 / 30.0f, 1 / 60.0f, 1 / 120.0f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        const JumpArc arc = RunningJump(dt);
        EXPECT_NEAR(arc.apex, apex, 0.02f);
        EXPECT_NEAR(arc.reach, reach, 0.05f);
    }
}

TEST_F(PlayerMovementTest, MasterSwitchOffHangsInTheAir) {
    scene.Teleport({0, 6, 0});
    pm->CheckMovePlayer = false;
    const gw::Vec3 vel = pm->velocity;
    scene.rt.SetAxes(1, 1);
    scene.rt.AdvanceSeconds(1);
    EXPECT_NEAR(scene.PlayerPos().y, 6.0f, 1e-4);
    EXPECT_NEAR(scene.PlayerPos().x, 0.0f, 1e-4);
    EXPECT_EQ(pm->velocity.y, vel.y);
}

TEST_F(PlayerMovementTest, FrozenInputInTheAirKeepsFallingOnAStaleGroundFlag) {
    scene.Teleport({0, 30, 0});
    scene.rt.Frames(3);  // airborne now: the ground test has failed
    ASSERT_FALSE(pm->isGrounded);
    pm->canMove = false;
    const float vy = pm->velocity.y;
    scene.rt.SetAxes(1, 0);
    scene.rt.AdvanceSeconds(0.5);
    EXPECT_LT(pm->velocity.y, vy + pm->gravity * 0.4f);
    EXPECT_NEAR(scene.PlayerPos().x, 0.0f, 1e-4) << "input is ignored";
    // Landed, but the ground is not tested while frozen.
    scene.rt.AdvanceSeconds(3);
    EXPECT_LT(scene.PlayerPos().y, 0.2f);
    EXPECT_FALSE(pm->isGrounded);
    pm->canMove = true;
    scene.rt.SetAxes(0, 0);
    scene.rt.Frame();
    EXPECT_TRUE(pm->isGrounded);
}

TEST_F(PlayerMovementTest, PausePairFreezesTheStepForItsTime) {
    pm->StartSequence(pm->SetPausePlayer(false, 0));
    pm->StartSequence(pm->SetPausePlayer(true, 1));
    scene.rt.Frame();  // a wait of 0 s ends in the next frame
    EXPECT_FALSE(pm->CheckMovePlayer);
    scene.rt.SetAxes(0, 1);
    const gw::Vec3 start = scene.PlayerPos();
    scene.rt.AdvanceSeconds(0.9);
    EXPECT_NEAR(scene.PlayerPos().z, start.z, 1e-4);
    scene.rt.AdvanceSeconds(0.3);
    EXPECT_TRUE(pm->CheckMovePlayer);
    EXPECT_GT(scene.PlayerPos().z, start.z + 1);
}

TEST_F(PlayerMovementTest, EnablingTheComponentGivesControlBack) {
    pm->canMove = false;
    pm->SetEnabled(false);
    pm->SetEnabled(true);
    EXPECT_TRUE(pm->canMove);
}

TEST(PlayerShoves, ArmedVolumeShovesOnceAndPlainVolumeEveryTime) {
    PlayerTestScene scene;
    SetMovePlayerMap4* armed = nullptr;
    scene.extra = [&](gw::Scene& s) {
        armed = &PlayerTestScene::Volume(s, "Shove4", "Untagged", {20, 1, 0})
                     .AddComponent<SetMovePlayerMap4>();
        PlayerTestScene::Volume(s, "Shove", "Untagged", {-20, 1, 0})
            .AddComponent<CollisionPlayer>();
    };
    scene.Load();
    PlayerMovement& pm = *scene.rig.playerMovement;
    scene.rt.AdvanceSeconds(0.5);

    struct Visit {
        gw::Vec3 at;
        bool shoved;
        float seconds;  // how long the shove lasts
    };
    auto visit = [&](gw::Vec3 at) {
        pm.velocity.x = pm.velocity.z = 0;
        scene.Teleport(at);
        scene.rt.Frames(3);
        const bool shoved = pm.velocity.x == 2 && pm.velocity.z == 2;
        scene.Teleport({0, 0.05f, 0});
        int frames = 0;
        while (pm.velocity.x != 0 && frames < 400) {
            scene.rt.Frame();
            ++frames;
        }
        // Well outside, so that the next visit is a new entry.
        scene.rt.Frames(3);
        return Visit{at, shoved, frames * scene.rt.dt()};
    };

    EXPECT_FALSE(visit({20, 0.05f, 0}).shoved) << "not armed yet";
    armed->IsMove = false;
    const Visit first = visit({20, 0.05f, 0});
    EXPECT_TRUE(first.shoved);
    EXPECT_NEAR(first.seconds, 2.0f, 0.1f);
    EXPECT_TRUE(armed->IsMove);
    EXPECT_FALSE(visit({20, 0.05f, 0}).shoved) << "spent until armed again";

    for (int i = 0; i < 2; ++i) {
        const Visit v = visit({-20, 0.05f, 0});
        EXPECT_TRUE(v.shoved);
        EXPECT_NEAR(v.seconds, 1.0f, 0.1f);
    }
}
