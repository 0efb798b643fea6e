/*
 * Checks rigid bodies in a running physics world: falling, kinematic holding, forces, stacking,
 * contact reports, shapes made from child colliders, repeatability, and reaction to a level that
 * changes. The tests place boxes through the fixture, advance the world by a number of steps, then
 * compare positions and velocities. Resting heights follow from the box sizes: a unit crate
 * settles half a unit above the surface under it. The tolerances leave room for small solver
 * errors.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace gw;
using gw::test::HookLog;
using Log_ = std::vector<std::string>;

namespace {

class RigidbodyTest : public gw::test::PhysicsFixture {
  protected:
    // The base SetUp has to run first, since Make needs what it prepares. The floor is one unit
    // thick and centred at -0.5, which puts its top at y = 0.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Make("floor", {0, -0.5f, 0}).AddComponent<BoxCollider>(Vec3{20, 1, 20});
    }
    GameObject& Crate(const std::string& name, const Vec3& pos, bool kinematic = false) {
        GameObject& o = Make(name, pos);
        o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        // The collider is added before the body, and the kinematic flag is set before any step has
        // run, so a held crate does not start to fall.
        o.AddComponent<Rigidbody>().SetIsKinematic(kinematic);
        return o;
    }
};

TEST_F(RigidbodyTest, FallsAndRestsOnTheFloor) {
    GameObject& crate = Crate("crate", {0, 3, 0});
    Rigidbody& rb = *crate.GetComponent<Rigidbody>();
    Step(10);
    EXPECT_LT(crate.transform().position().y, 3.0f);
    EXPECT_LT(rb.velocity().y, -1.0f);
    Step(150);
    // Floor top 0 plus half the crate's height gives 0.5.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicHoldsUntilReleased) {
    GameObject& piece = Crate("piece", {0, 3, 0}, true);
    Step(20);
    // Compared as equal floats, not with a tolerance: a kinematic body must not sink at all.
    EXPECT_FLOAT_EQ(piece.transform().position().y, 3.0f);
    // A kinematic body follows its transform.
    piece.transform().SetPosition({1, 4, 0});
    Step();
    gw::test::ExpectNear(piece.transform().position(), {1, 4, 0});
    // Once released it falls from where the transform put it, so it lands at x = 1 and not at its
    // starting place.
    piece.GetComponent<Rigidbody>()->SetIsKinematic(false);
    Step(150);
    EXPECT_NEAR(piece.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(piece.transform().position().x, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, GravityOffAndForces) {
    GameObject& ball = Make("ball", {0, 5, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    // With gravity off, the velocities below come from the applied forces alone.
    rb.SetUseGravity(false);
    rb.SetMass(2);
    Step(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 5.0f);
    rb.AddForce({4, 0, 0}, ForceMode::Impulse);  // 2 m/s on 2 kg
    Step();
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-3f);
    rb.AddForce({0, 0, 100});  // one step of 100 N on 2 kg: 50 m/s² for 0.02 s
    Step();
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-3f);
    // Clears the velocity left by the two forces before, so the next check sees only its own
    // change.
    rb.SetVelocity({0, 0, 0});
    // VelocityChange leaves mass out: 3 gives 3 m/s, where an Impulse of 3 on 2 kg would give 1.5.
    rb.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-3f);
}

TEST_F(RigidbodyTest, PiecesStackAndReportContacts) {
    GameObject& lower = Crate("lower", {0, 0.5f, 0});
    // The lower crate starts at its resting height. The upper one starts one unit above its own
    // and drops to 1.5.
    GameObject& upper = Crate("upper", {0, 2.5f, 0});
    Log_ upperLog, lowerLog;
    upper.AddComponent<HookLog>(&upperLog);
    lower.AddComponent<HookLog>(&lowerLog);
    Step(200);
    EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(lower.transform().position().y, 0.5f, 0.05f);
    // A count of exactly 1 over 200 steps means a contact is reported when it begins, not on each
    // step that it lasts.
    EXPECT_EQ(std::count(upperLog.begin(), upperLog.end(), "contact lower"), 1);
    EXPECT_EQ(std::count(lowerLog.begin(), lowerLog.end(), "contact upper"), 1);
    EXPECT_EQ(std::count(lowerLog.begin(), lowerLog.end(), "contact floor"), 1);
}

TEST_F(RigidbodyTest, ChildCollidersMakeTheBodyShape) {
    GameObject& body = Make("body", {0, 3, 0});
    body.AddComponent<Rigidbody>();
    GameObject& part = Make("part", {0, 3, 0}, &body.transform());
    // The body has no collider of its own, so only the child's box can stop it on the floor. The
    // child moves along with it.
    part.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    Step(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, SameInputSameResult) {
    // Each run builds its own Engine, so nothing can carry over from the first to the second.
    auto run = [] {
        Engine e;
        e.scenes().Register("S", 0, [](Scene& s) {
            s.CreateObject("floor").AddComponent<BoxCollider>(Vec3{20, 1, 20});
            for (int i = 0; i < 5; ++i) {
                GameObject& o = s.CreateObject("c" + std::to_string(i));
                // The offsets and turns differ per box, so they strike each other off centre and
                // tumble. Such motion magnifies any small difference in solving order.
                o.transform().SetPosition({0.3f * i, 2.0f + 1.1f * i, 0.1f * i});
                o.transform().SetEulerAngles({10.0f * i, 20.0f * i, 0});
                o.AddComponent<BoxCollider>();
                o.AddComponent<Rigidbody>();
            }
        });
        e.scenes().LoadNow("S");
        for (int i = 0; i < 120; ++i) e.Tick(1 / 60.0f);
        std::vector<Vec3> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(e.Find("c" + std::to_string(i))->transform().position());
        return out;
    };
    // Compares positions exactly, without a tolerance, since two runs must agree to the last bit.
    EXPECT_EQ(run(), run());
}

}  // namespace

namespace {

// A crate resting on a small ledge above the floor; the ledge then changes: the crate must
// meet the level as it is now, wherever the level changed.
TEST_F(RigidbodyTest, ARestingCrateMeetsTheLevelAsItChanges) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(Engine& engine, GameObject& ledge);
        float restsAt;  // the crate's height once settled again
        bool destroys = false;
    };
    const Case cases[] = {
        {"ledge destroyed", [](Engine& e, GameObject& l) { e.Destroy(&l); }, 0.5f, true},
        {"ledge switched off", [](Engine&, GameObject& l) { l.SetActive(false); }, 0.5f},
        {"ledge made a trigger",
         [](Engine&, GameObject& l) { l.GetComponent<BoxCollider>()->SetIsTrigger(true); }, 0.5f},
        {"ledge lowered",
         [](Engine&, GameObject& l) {
             // Top of the ledge is now 0.5 + 0.5 = 1, so the crate follows it down to 1.5.
             l.transform().SetPosition({30, 0.5f, 0});
         },
         1.5f},
        {"ledge thickened",
         [](Engine&, GameObject& l) {
             // The ledge is still centred at 1.5 but now 3 high, so its top rises from 2 to 3. The
             // crate, caught inside, must be pushed up to 3.5.
             l.GetComponent<BoxCollider>()->SetSize({4, 3, 4});
         },
         3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's floor ends at x = 10, so everything around x = 30 stands on this separate
        // floor.
        GameObject& floor = Make("far floor", {30, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3{10, 1, 10});
        GameObject& ledge = Make("ledge", {30, 1.5f, 0});
        ledge.AddComponent<BoxCollider>(Vec3{4, 1, 4});
        GameObject& crate = Crate("crate", {30, 3, 0});
        Step(150);
        // Ledge top 2 plus half a crate. ASSERT, because the change means nothing if the crate did
        // not settle there first.
        ASSERT_NEAR(crate.transform().position().y, 2.5f, 0.05f);
        c.change(engine, ledge);
        Step(200);
        EXPECT_NEAR(crate.transform().position().y, c.restsAt, 0.05f);
        // A late piece of level far from where the crate started still stops it.
        GameObject& wall = Make("wall", {33, 1, 0});
        // Spans y from -3 to 5, so it blocks the crate at whichever height the case left it.
        wall.AddComponent<BoxCollider>(Vec3{1, 8, 10});
        crate.GetComponent<Rigidbody>()->SetVelocity({12, 0, 0});
        Step(100);
        // The near face of the wall is at 32.5. Less half a crate, the centre can reach 32, and
        // 0.05 is allowed on top.
        EXPECT_LT(crate.transform().position().x, 32.5f - 0.5f + 0.05f);
        // The cases share one engine and the same coordinates, so each has to clear its objects
        // away before the next one builds.
        for (GameObject* o : {&floor, &crate, &wall}) engine.Destroy(o);
        // In the first case the change already destroyed the ledge, and the reference must not be
        // used again.
        if (!c.destroys) engine.Destroy(&ledge);
        Step(1);
    }
}

}  // namespace
