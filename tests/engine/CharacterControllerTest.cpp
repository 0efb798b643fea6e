#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

using namespace gw;

namespace {

// A floor whose top is at y = 0 from x = -10 to 10, and a controller standing above it.
class CharacterControllerTest : public gw::test::PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Make("floor", {0, -0.5f, 0}).AddComponent<BoxCollider>(Vec3{20, 1, 20});
        player = &Make("player", {0, 1.2f, 0});
        cc = &player->AddComponent<CharacterController>(2.0f, 0.5f);
    }
    // The game's walk: horizontal motion plus gravity accumulated while airborne.
    void Walk(const Vec3& horizontalPerSecond, int frames, float gravity = -20) {
        const float dt = 1 / 50.0f;
        for (int i = 0; i < frames; ++i) {
            engine.Tick(dt);
            vy = cc->isGrounded() ? -2.0f : vy + gravity * dt;
            cc->Move((horizontalPerSecond + Vec3{0, vy, 0}) * dt);
        }
    }
    float feet() const { return player->transform().position().y - 1.0f; }
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    float vy = 0;
};

TEST_F(CharacterControllerTest, StandsOnTheFloor) {
    EXPECT_FALSE(cc->isGrounded());
    Walk({0, 0, 0}, 30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), cc->skinWidth(), 0.02f);
    // Standing still keeps it grounded and in place.
    const Vec3 before = player->transform().position();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Any(cc->Move({0, -0.05f, 0}) & CollisionFlags::Below));
    gw::test::ExpectNear(player->transform().position(), before, 1e-3f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Make("wall", {2, 1, 0}).AddComponent<BoxCollider>(Vec3{1, 4, 20});
    Walk({0, 0, 0}, 20);
    Walk({5, 0, 5}, 50);
    const Vec3 p = player->transform().position();
    // Stopped by the wall face at x = 1.5, still walking on along z.
    EXPECT_LE(p.x, 1.5f - 0.5f + 1e-3f);
    EXPECT_GT(p.x, 0.8f);
    EXPECT_GT(p.z, 4.0f);
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), cc->skinWidth(), 0.02f);
}

TEST_F(CharacterControllerTest, FallsOffAnEdgeAndLands) {
    Make("low", {30, -5.5f, 0}).AddComponent<BoxCollider>(Vec3{40, 1, 20});
    Walk({0, 0, 0}, 20);
    bool leftGround = false;
    for (int i = 0; i < 200 && !leftGround; ++i) {
        Walk({8, 0, 0}, 1);
        leftGround = !cc->isGrounded();
    }
    ASSERT_TRUE(leftGround);
    EXPECT_GT(player->transform().position().x, 10.0f - 0.5f);
    Walk({8, 0, 0}, 10);
    EXPECT_LT(cc->velocity().y, -1.0f);
    EXPECT_NEAR(cc->velocity().x, 8.0f, 1e-3f);
    Walk({0, 0, 0}, 100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), -5.0f + cc->skinWidth(), 0.03f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);  // resting on the ground
}

TEST_F(CharacterControllerTest, ClimbsLowStepsButNotHighOnes) {
    Make("step", {2.5f, 0.1f, 0}).AddComponent<BoxCollider>(Vec3{2, 0.2f, 20});
    Make("ledge", {-2.5f, 0.5f, 0}).AddComponent<BoxCollider>(Vec3{2, 1, 20});
    Walk({0, 0, 0}, 20);
    Walk({4, 0, 0}, 30);
    EXPECT_GT(player->transform().position().x, 2.0f);
    EXPECT_NEAR(feet(), 0.2f + cc->skinWidth(), 0.03f);
    Walk({-4, 0, 0}, 80);
    EXPECT_NEAR(player->transform().position().x, -1.5f + 0.5f + cc->skinWidth(), 0.05f);
    EXPECT_NEAR(feet(), cc->skinWidth(), 0.03f);
}

TEST_F(CharacterControllerTest, CeilingStopsAJump) {
    Make("ceiling", {0, 3.5f, 0}).AddComponent<BoxCollider>(Vec3{4, 1, 4});
    Walk({0, 0, 0}, 20);
    const CollisionFlags f = cc->Move({0, 5, 0});
    EXPECT_TRUE(Any(f & CollisionFlags::Above));
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y + 1.0f, 3.0f - cc->skinWidth(), 0.02f);
}

TEST_F(CharacterControllerTest, IsPushedOutOfWhatMovedIntoIt) {
    Walk({0, 0, 0}, 20);
    GameObject& crate = Make("crate", {0.9f, 1, 0});
    crate.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    cc->Move({0, -0.01f, 0});
    EXPECT_LE(player->transform().position().x, 0.4f + 0.01f);
}

TEST_F(CharacterControllerTest, InactiveControllerDoesNotMove) {
    player->SetActive(false);
    LogCapture log;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(log.Contains("inactive"));
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-6f);
}

}  // namespace
