#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"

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
    // A cluttered room: pillars in rows, a low step, a tilted slab, a ball and a wall.
    void Clutter() {
        for (int x = -3; x <= 3; ++x)
            for (int z = -3; z <= 3; ++z)
                if ((x + z) % 2 == 0 && (x != 0 || z != 0))
                    Make("pillar", {x * 2.2f, 1, z * 2.2f})
                        .AddComponent<BoxCollider>(Vec3{0.6f, 2, 0.6f});
        Make("step", {1.1f, 0.1f, 0}).AddComponent<BoxCollider>(Vec3{0.8f, 0.2f, 0.8f});
        GameObject& slab = Make("slab", {-1.1f, 0.3f, 1.1f});
        slab.transform().SetRotation(glm::angleAxis(0.4f, glm::normalize(Vec3{1, 0, 1})));
        slab.AddComponent<BoxCollider>(Vec3{1.2f, 0.2f, 0.9f});
        Make("ball", {0, 0.4f, -1.4f}).AddComponent<SphereCollider>(0.4f);
        Make("wall", {0, 1, 7.5f}).AddComponent<BoxCollider>(Vec3{20, 2, 0.5f});
    }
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
    // One second at 5 along z, which the wall must not slow much.
    EXPECT_GT(p.z, 4.0f);
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), cc->skinWidth(), 0.02f);
}

TEST_F(CharacterControllerTest, FallsOffAnEdgeAndLands) {
    // Its top is at y = -5 and it begins at x = 10, exactly where the upper floor ends.
    Make("low", {30, -5.5f, 0}).AddComponent<BoxCollider>(Vec3{40, 1, 20});
    Walk({0, 0, 0}, 20);
    bool leftGround = false;
    // At 0.16 per frame the edge is some 63 frames away; the limit only stops the loop if the
    // player never leaves the ground.
    for (int i = 0; i < 200 && !leftGround; ++i) {
        Walk({8, 0, 0}, 1);
        leftGround = !cc->isGrounded();
    }
    ASSERT_TRUE(leftGround);
    // The round lower end can lose the edge no earlier than one radius before it.
    EXPECT_GT(player->transform().position().x, 10.0f - 0.5f);
    Walk({8, 0, 0}, 10);
    EXPECT_LT(cc->velocity().y, -1.0f);
    EXPECT_NEAR(cc->velocity().x, 8.0f, 1e-3f);
    Walk({0, 0, 0}, 100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), -5.0f + cc->skinWidth(), 0.03f);
    // The helper still asks for -2 downwards here, so the velocity must come from the motion
    // achieved, not the one requested.
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);  // resting on the ground
}

TEST_F(CharacterControllerTest, ClimbsLowStepsButNotHighOnes) {
    // The step's top is at 0.2 and spans x from 1.5 to 3.5; the ledge's top is at 1 and its near
    // face is at x = -1.5.
    Make("step", {2.5f, 0.1f, 0}).AddComponent<BoxCollider>(Vec3{2, 0.2f, 20});
    Make("ledge", {-2.5f, 0.5f, 0}).AddComponent<BoxCollider>(Vec3{2, 1, 20});
    Walk({0, 0, 0}, 20);
    Walk({4, 0, 0}, 30);
    EXPECT_GT(player->transform().position().x, 2.0f);
    EXPECT_NEAR(feet(), 0.2f + cc->skinWidth(), 0.03f);
    // 6.4 units back, enough to pass the ledge's face if nothing stopped the player.
    Walk({-4, 0, 0}, 80);
    EXPECT_NEAR(player->transform().position().x, -1.5f + 0.5f + cc->skinWidth(), 0.05f);
    EXPECT_NEAR(feet(), cc->skinWidth(), 0.03f);
}

TEST_F(CharacterControllerTest, CeilingStopsAJump) {
    Make("ceiling", {0, 3.5f, 0}).AddComponent<BoxCollider>(Vec3{4, 1, 4});
    Walk({0, 0, 0}, 20);
    // The ceiling's underside is at y = 3 and the head at about 2, so most of this rise must be
    // cut off.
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

TEST_F(CharacterControllerTest, AMoveLooksTheBroadphaseUpOnceAndSweepsAsAQueryWould) {
    Clutter();
    Walk({0, 0, 0}, 20);
    PhysicsWorld& w = world();
    w.SyncTransforms();
    const Vec3 start = cc->worldGeometry().center;
    // Sweeps from around the start: short and long, level, rising, falling, into the step, the
    // slab, the ball and the pillars, and some that reach past what a move gathers.
    struct Sweep {
        Vec3 from, delta;
    };
    const Sweep sweeps[] = {
        {start, {0.3f, 0, 0}},
        {start, {1.2f, 0, 0}},
        {start, {0, -0.5f, 0}},
        {start, {0, 0.4f, 0}},
        {start, {-0.9f, -0.2f, 0.9f}},
        {start, {0, 0, -0.8f}},
        {start, {0.05f, 0, 0.05f}},
        {start + Vec3{0.5f, 0.3f, 0}, {0, -0.6f, 0}},
        {start, {1.5f, 0, 1.5f}},
        {start, {0, 0, 6}},
        {start + Vec3{3, 0, 3}, {1, 0, 0}},
    };
    for (const Sweep& s : sweeps) {
        RaycastHit want, got;
        float wantFraction = -1, gotFraction = -1;
        const bool wanted = w.SweepCollider(*cc, s.from, s.delta, want, wantFraction);
        w.BeginMove(*cc, start, 1.0f);
        const bool found = w.SweepCollider(*cc, s.from, s.delta, got, gotFraction);
        const Vec3 push = w.ComputePenetration(*cc, s.from + s.delta * 0.5f);
        w.EndMove();
        const Vec3 wantPush = w.ComputePenetration(*cc, s.from + s.delta * 0.5f);
        SCOPED_TRACE(::testing::Message()
                     << "sweep by " << s.delta.x << " " << s.delta.y << " " << s.delta.z);
        ASSERT_EQ(found, wanted);
        EXPECT_EQ(push, wantPush);
        if (!wanted) continue;
        // On the flat of a box's face the move finds the meeting exactly where Bullet's cast
        // converges on it; along a flat contact (the core beside a wall) any point of it is met.
        EXPECT_EQ(got.collider, want.collider);
        EXPECT_NEAR(gotFraction, wantFraction, 1e-4f);
        EXPECT_NEAR(glm::distance(got.normal, want.normal), 0, 1e-4f);
        const ColliderGeometry hitShape = got.collider->worldGeometry();
        EXPECT_NEAR(glm::distance(hitShape.ClosestPoint(got.point), got.point), 0, 1e-3f);
    }
    // One lookup for each move through the room, whatever it meets on the way.
    for (int i = 0; i < 120; ++i) {
        const unsigned long long before = w.broadphaseLookups();
        const float a = i * 0.09f;
        cc->Move(Vec3{std::cos(a), 0, std::sin(a)} * 0.15f + Vec3{0, -0.04f, 0});
        EXPECT_EQ(w.broadphaseLookups() - before, 1u) << "move " << i;
        engine.Tick(1 / 50.0f);
    }
}

TEST_F(CharacterControllerTest, InactiveControllerDoesNotMove) {
    player->SetActive(false);
    LogCapture log;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(log.Contains("inactive"));
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-6f);
}

}  // namespace
