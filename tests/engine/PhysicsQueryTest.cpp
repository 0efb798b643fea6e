/*
 * Checks layer masks and then the physics queries (rays, overlaps and sphere casts) against boxes,
 * spheres and capsules whose distances are worked out by hand. Objects come from the fixture's
 * Make, and no test steps the engine, so each query has to see the current transforms, sizes,
 * layers and enabled states by itself. Two rules recur: a ray or a cast ignores a collider it
 * starts inside, and triggers stay invisible to these queries.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace gw;
using gw::test::ExpectNear;

namespace {

class PhysicsQueryTest : public gw::test::PhysicsFixture {};

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    for (const char* n : {"Player", "NullBox", "Controller", "Drone", "line", "wall"}) {
        const int l = LayerMask::NameToLayer(n);
        // Stops here if a name is unknown, since the lookup below needs a real layer number. The
        // project's own layers must not take the numbers below 8.
        ASSERT_GE(l, 8) << n;
        EXPECT_EQ(LayerMask::LayerToName(l), n);
    }
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    const LayerMask m = LayerMask::GetMask("line", "wall", "Default");
    EXPECT_TRUE(m.Contains(0));
    EXPECT_TRUE(m.Contains(LayerMask::NameToLayer("wall")));
    EXPECT_FALSE(m.Contains(LayerMask::NameToLayer("Player")));
    LogCapture capture;
    // Layer 0 contributes bit 0, which makes the value 1. The unknown name adds no bit and is
    // logged.
    EXPECT_EQ(LayerMask::GetMask("Default", "missing").value(), 1u);
    EXPECT_TRUE(capture.Contains("missing"));
}

struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec3 origin, dir;
    float distance;  // < 0: no hit
    // A zero vector means the normal is not compared, for hits where it is ambiguous.
    Vec3 normal;
};

TEST_F(PhysicsQueryTest, RayAgainstEachShapeFromOutsideAndInside) {
    // Every shape sits at (0, 0, 5). The capsules have radius 0.5 and full height 3, caps
    // included: the side is met at 5 - 0.5 = 4.5, the lower cap at y = -1.5 is 8.5 from y = -10,
    // and one lying along z (axis 2) is met at 5 - 1.5 = 3.5.
    const ShapeCase cases[] = {
        {"box front",
         [](GameObject& o) {
             // The half size is 1, so the front face is at z = 4.
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         4,
         {0, 0, -1}},
        {"box from above",
         [](GameObject& o) {
             // The top face is at y = 1, nine units below the origin of the ray.
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
         },
         {0, 10, 5},
         {0, -1, 0},
         9,
         {0, 1, 0}},
        {"box offset centre",
         [](GameObject& o) {
             // The centre offset moves the box to z = 6 and its front face to z = 5.
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2}, Vec3{0, 0, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         5,
         {0, 0, -1}},
        {"box scaled",
         [](GameObject& o) {
             // Scale multiplies the size: 2 * 3 = 6, half of it is 3, and the face is at 5 - 3 =
             // 2.
             o.transform().SetLocalScale({3, 3, 3});
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         2,
         {0, 0, -1}},
        {"box turned 45",
         [](GameObject& o) {
             // Turned by 45 degrees, the box points an edge at the ray. Half the diagonal is the
             // square root of 2, and on an edge either face's normal would do, so none is given.
             o.transform().SetEulerAngles({0, 45, 0});
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         5 - std::sqrt(2.0f),
         {0, 0, 0}},
        {"box from inside",
         [](GameObject& o) {
             // The ray starts at the centre of the box, and the far face it leaves through must
             // not count as a hit.
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
         },
         {0, 0, 5},
         {0, 0, 1},
         -1,
         {}},
        {"box missed beside",
         [](GameObject& o) {
             // The ray runs at x = 1.5, outside the half width of 1.
             o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
         },
         {1.5f, 0, 0},
         {0, 0, 1},
         -1,
         {}},
        {"sphere",
         [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f); },
         {0, 0, 0},
         {0, 0, 1},
         4,
         {0, 0, -1}},
        {"sphere scaled by largest axis",
         [](GameObject& o) {
             // A sphere stays round under uneven scale and takes the largest factor. The radius
             // becomes 2 although z is not scaled, so the hit is at 5 - 2 = 3.
             o.transform().SetLocalScale({1, 2, 1});
             o.AddComponent<SphereCollider>(1.0f);
         },
         {0, 0, 0},
         {0, 0, 1},
         3,
         {0, 0, -1}},
        {"sphere from inside",
         [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f); },
         {0, 0, 5.5f},
         {0, 0, -1},
         -1,
         {}},
        {"capsule side",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule cap from below",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
         {0, -10, 5},
         {0, 1, 0},
         8.5f,
         {0, -1, 0}},
        {"capsule along z",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 2); },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"capsule from inside",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
         {0, 1, 5},
         {0, 0, 1},
         -1,
         {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = Make(c.name, {0, 0, 5});
        c.add(o);
        RaycastHit hit;
        const bool got = Physics::Raycast(engine, c.origin, c.dir, hit, 100);
        if (c.distance < 0) {
            // The hit is only read when there was one, since its collider is not set otherwise.
            EXPECT_FALSE(got && hit.collider->gameObject().name() == std::string(c.name));
        } else {
            ASSERT_TRUE(got);
            EXPECT_EQ(&hit.collider->gameObject(), &o);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            ExpectNear(hit.point, c.origin + c.dir * c.distance);
            if (glm::length(c.normal) > 0) ExpectNear(hit.normal, c.normal);
            EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
        }
        // The next case puts its shape in the same place, so this one has to leave the queries
        // first.
        o.SetActive(false);
    }
}

TEST_F(PhysicsQueryTest, InsideOneColliderTheRaySeesTheNextOne) {
    Make("room", {0, 0, 0}).AddComponent<BoxCollider>(Vec3{4, 4, 4});
    Make("wall", {0, 0, 6}).AddComponent<BoxCollider>(Vec3{4, 4, 1});
    RaycastHit hit;
    // The ray starts inside the room, which is therefore skipped. The wall's front face is at 6 -
    // 0.5 = 5.5.
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, NearestOfSeveralWhateverTheOrder) {
    // Created out of order on purpose, so a query that returned the first collider found would
    // give at9.
    for (float z : {9.0f, 3.0f, 6.0f})
        Make("at" + std::to_string(static_cast<int>(z)), {0, 0, z})
            .AddComponent<SphereCollider>(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, Ray{{0, 0, 0}, {0, 0, 1}}, hit, 50));
    EXPECT_EQ(hit.collider->gameObject().name(), "at3");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // All hits come back sorted by distance, not in order of creation.
    const auto all = Physics::RaycastAll(engine, Ray{{0, 0, 0}, {0, 0, 1}}, 50);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "at3");
    EXPECT_EQ(all[1].collider->gameObject().name(), "at6");
    EXPECT_EQ(all[2].collider->gameObject().name(), "at9");
}

TEST_F(PhysicsQueryTest, LengthLimitAndDirectionScale) {
    Make("box", {0, 0, 5}).AddComponent<BoxCollider>(Vec3{2, 2, 2});
    RaycastHit hit;
    // The front face is at 4, so the two lengths fall just short of it and just past it.
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 3.99f));
    EXPECT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 4.01f));
    // A long direction vector does not lengthen the ray.
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 10}, hit, 3.99f));
    // Degenerate input finds nothing.
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 0}, hit, 10));
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 0));
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, -5));
}

TEST_F(PhysicsQueryTest, MasksSelectLayers) {
    GameObject& wall = Make("wall", {0, 0, 3});
    wall.SetLayer(LayerMask::NameToLayer("wall"));
    wall.AddComponent<BoxCollider>();
    Make("target", {0, 0, 6}).AddComponent<BoxCollider>();
    GameObject& hidden = Make("hidden", {0, 0, 9});
    hidden.SetLayer(LayerMask::kIgnoreRaycast);
    hidden.AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20,
                                 LayerMask::GetMask("Default")));
    // The wall is nearer, but a collider outside the mask does not block the ray either.
    EXPECT_EQ(hit.collider->gameObject().name(), "target");
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20,
                                 LayerMask::GetMask("Default", "wall")));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20,
                                  LayerMask::GetMask("Player")));
    // "Ignore Raycast" is left out unless asked for.
    EXPECT_EQ(Physics::RaycastAll(engine, Ray{{0, 0, 0}, {0, 0, 1}}, 20).size(), 2u);
    // Only the explicit full mask adds the hidden object to the two found by default.
    EXPECT_EQ(
        Physics::RaycastAll(engine, Ray{{0, 0, 0}, {0, 0, 1}}, 20, LayerMask::Everything()).size(),
        3u);
    // A layer change is seen at once.
    wall.SetLayer(0);
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20,
                                 LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
}

TEST_F(PhysicsQueryTest, TriggersDisabledAndInactiveAreInvisible) {
    BoxCollider& zone = Make("zone", {0, 0, 2}).AddComponent<BoxCollider>();
    zone.SetIsTrigger(true);
    BoxCollider& off = Make("off", {0, 0, 4}).AddComponent<BoxCollider>();
    off.SetEnabled(false);
    GameObject& gone = Make("gone", {0, 0, 6});
    gone.AddComponent<BoxCollider>();
    gone.SetActive(false);
    Make("solid", {0, 0, 8}).AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name(), "solid");
    // The sphere lies around the trigger's own centre, so only its being a trigger keeps it out of
    // the result.
    EXPECT_TRUE(Physics::OverlapSphere(engine, {0, 0, 2}, 0.4f).empty());
    // Enabling the collider again is enough for the very next ray to find it.
    off.SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name(), "off");
}

TEST_F(PhysicsQueryTest, QueriesFollowTransformsAndParentsWithoutAStep) {
    GameObject& door = Make("door", {0, 0, 5});
    GameObject& leaf = Make("leaf", {0, 0, 5}, &door.transform());
    leaf.AddComponent<BoxCollider>(Vec3{2, 2, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20));
    // The leaf is 0.2 thick, so its near face is at 5 - 0.1 = 4.9.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    // The door swings open: its leaf turns out of the ray's way.
    door.transform().SetEulerAngles({0, 90, 0});
    // With the door turned by 90 degrees, the leaf's local z points along world x. This puts it at
    // (1.5, 0, 5), covering x from 1.4 to 1.6, which leaves the ray at x = 0 free. The ray coming
    // from x = 5 meets it after 3.4.
    leaf.transform().SetLocalPosition({0, 0, 1.5f});
    EXPECT_FALSE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20));
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{5, 0, 5}, Vec3{-1, 0, 0}, hit, 20));
    EXPECT_NEAR(hit.distance, 5 - 1.5f - 0.1f, 1e-3f);
    // Resizing is seen too.
    door.transform().SetEulerAngles({0, 0, 0});
    // The local offset of 1.5 is still set, so with the door turned back the leaf is centred at z
    // = 6.5. Its new depth of 2 puts the near face at 5.5.
    leaf.GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast(engine, Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, 20));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapSphereAndSphereCast) {
    // The floor is centred at y = -0.5 and 1 thick, so its top is at y = 0.
    Make("floor", {0, -0.5f, 0}).AddComponent<BoxCollider>(Vec3{10, 1, 10});
    Make("ball", {3, 1, 0}).AddComponent<SphereCollider>(0.5f);
    GameObject& pole = Make("pole", {-3, 1, 0});
    pole.SetLayer(LayerMask::NameToLayer("wall"));
    pole.AddComponent<CapsuleCollider>(0.25f, 2.0f);

    // Keeps the order of the result, so the comparisons below check order as well as content.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    // The sphere reaches down to 0.2 - 0.25 = -0.05 and touches the floor. From 0.3 it ends at
    // 0.05, just above it.
    EXPECT_EQ(names(Physics::OverlapSphere(engine, {0, 0.2f, 0}, 0.25f)),
              std::vector<std::string>{"floor"});
    EXPECT_TRUE(Physics::OverlapSphere(engine, {0, 0.3f, 0}, 0.25f).empty());
    // The ball begins at x = 2.5 and the query sphere reaches x = 2.6.
    EXPECT_EQ(names(Physics::OverlapSphere(engine, {2, 1, 0}, 0.6f)),
              std::vector<std::string>{"ball"});
    // When all three overlap, they are listed in order of creation.
    EXPECT_EQ(names(Physics::OverlapSphere(engine, {0, 1, 0}, 10.0f)),
              (std::vector<std::string>{"floor", "ball", "pole"}));
    // The pole's surface is at x = -3.25, which is 0.15 from the centre of the sphere, so a radius
    // of 0.2 reaches it and 0.1 does not.
    EXPECT_TRUE(Physics::CheckSphere(engine, {-3.4f, 1, 0}, 0.2f, LayerMask::GetMask("wall")));
    EXPECT_FALSE(Physics::CheckSphere(engine, {-3.4f, 1, 0}, 0.1f, LayerMask::GetMask("wall")));

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(engine, Ray{{0, 1, 0}, {1, 0, 0}}, 0.5f, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), "ball");
    // The distance is how far the sphere's centre travels before touching: 3 minus both radii of
    // 0.5 gives 2. The tolerance is wider than the one for rays.
    EXPECT_NEAR(hit.distance, 2.0f, 0.02f);
    // The floor it overlaps at the start is not reported.
    ASSERT_TRUE(Physics::SphereCast(engine, Ray{{0, 0.3f, 0}, {1, 0, 0}}, 0.5f, hit, 10));
    // The cast sphere starts with its lowest point at y = -0.2, inside the floor. It still meets
    // the ball, because their centres are 0.7 apart in height and the radii add up to 1.
    EXPECT_EQ(hit.collider->gameObject().name(), "ball");
}

}  // namespace
