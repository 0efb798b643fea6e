/*
 * Checks the rotation math on its own first, then the transforms of objects in a live scene. The
 * math tests mostly turn a unit axis and compare where it points, because different Euler angles
 * can describe the same rotation. The scene tests start from an empty scene, build small parent
 * and child trees in it, and read world values back after each change. The last two cover how a
 * change is noticed from outside: by a version number that can be polled and by a watch that is
 * called.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace gw;

namespace {

// Compares each component with an absolute tolerance. Angles read back from a quaternion carry
// more rounding than positions, so such a caller passes a wider eps.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // Yaw 90: forward turns to +X (left-handed, Y up).
    ExpectVec(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
    // Pitch 90: forward turns down.
    ExpectVec(math::Euler(90, 0, 0) * math::kForward, {0, -1, 0});
    // Roll 90: right turns up.
    ExpectVec(math::Euler(0, 0, 90) * math::kRight, {0, 1, 0});
    // Z first, then X, then Y: the right axis after roll 90 then yaw 90 is up.
    ExpectVec(math::Euler(0, 90, 90) * math::kRight, {0, 1, 0});
}

// A quaternion does not remember the angles it was made from, so -10 may come back as 350 and {45,
// 180, 0} as another triple. The loop therefore checks the range of each angle and then that the
// angles rebuild the same rotation.
TEST(MathTest, EulerReadsBackInZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {-10, -20, -30}, {0, 270, 0},
                          {45, 180, 0}, {350, 5, 359}, {0, -90, 0}};
    for (const Vec3& c : cases) {
        const Quat q = math::Euler(c);
        const Vec3 e = math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_LT(math::Angle(math::Euler(e), q), 1e-2f) << c.x << "," << c.y << "," << c.z;
    }
    ExpectVec(math::ToEuler(math::Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(MathTest, FacingHeadingTurnsTheObjectToThePoint) {
    // An object at the origin facing a point straight ahead (+Z) needs heading 0 (mod 360).
    const float h = math::FacingHeading({0, 0, 0}, {0, 0, 5});
    // Wrapped first because a heading of 360 is as right as 0.
    EXPECT_NEAR(math::Repeat360(h), 0.0f, 1e-4f);
    ExpectVec(math::Euler(0, math::FacingHeading({0, 0, 0}, {3, 0, 0}), 0) * math::kForward,
              {1, 0, 0});
}

// Headings 10 and 350 are 20 degrees apart through 0 and 340 the other way. Halfway on the short
// side is 0, and a step of 5 from 10 lands on 5; the long way would give 180 and 15.
TEST(MathTest, RotateTowardsAndSlerpGoTheShortWay) {
    const Quat a = math::Euler(0, 10, 0);
    const Quat b = math::Euler(0, 350, 0);
    EXPECT_NEAR(math::Angle(a, b), 20.0f, 1e-2f);
    const Quat mid = math::Slerp(a, b, 0.5f);
    EXPECT_NEAR(math::ToEuler(mid).y, 0.0f, 1e-2f);
    const Quat step = math::RotateTowards(a, b, 5);
    EXPECT_NEAR(math::ToEuler(step).y, 5.0f, 1e-2f);
    // The allowed step of 90 is larger than the 20 degrees left, so the turn stops at b and does
    // not overshoot.
    EXPECT_LT(math::Angle(math::RotateTowards(a, b, 90), b), 1e-3f);
}

TEST(MathTest, LookRotationFacesTheDirection) {
    ExpectVec(math::LookRotation({1, 0, 1}) * math::kForward, glm::normalize(Vec3{1, 0, 1}));
    // Straight up leaves the heading undefined, yet forward must still point there. The zero
    // vector below has no direction at all and gives the identity rotation, written with w first.
    ExpectVec(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
    EXPECT_LT(math::Angle(math::LookRotation({0, 0, 0}), Quat{1, 0, 0, 0}), 1e-4f);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    // Owned by the engine and valid for the length of one test; it is set once LoadNow has made
    // the scene active.
    Scene* scene = nullptr;
    void SetUp() override {
        engine.scenes().Register("S", 0, [](Scene&) {});
        engine.scenes().LoadNow("S");
        scene = engine.scenes().activeScene();
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    GameObject& p = scene->CreateObject("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    GameObject& c = p.CreateChild("c");
    c.transform().SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then
    // moved by the parent's 10, which gives x = 12.
    ExpectVec(c.transform().position(), {12, 0, 0});
    ExpectVec(c.transform().forward(), {1, 0, 0});
    ExpectVec(c.transform().lossyScale(), {2, 2, 2});
    // Moving the parent moves the child.
    p.transform().SetPosition({0, 5, 0});
    ExpectVec(c.transform().position(), {2, 5, 0});
    ExpectVec(p.transform().InverseTransformPoint(c.transform().position()), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement) {
    GameObject& a = scene->CreateObject("a");
    a.transform().SetPosition({1, 2, 3});
    a.transform().SetEulerAngles({0, 45, 0});
    GameObject& b = scene->CreateObject("b");
    b.transform().SetPosition({-4, 0, 2});
    b.transform().SetEulerAngles({0, 90, 0});
    b.transform().SetLocalScale({2, 1, 1});
    // With the second argument left out, the local values are recomputed so that the world
    // position and heading stay, here under a parent that is moved, turned and unevenly scaled.
    a.transform().SetParent(&b.transform());
    ExpectVec(a.transform().position(), {1, 2, 3});
    EXPECT_NEAR(a.transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(a.transform().parent(), &b.transform());
    a.transform().SetParent(nullptr, false);
    // The object was created before b, so being last among the roots shows that a detached object
    // is appended and does not return to its old place.
    EXPECT_EQ(scene->roots().back().get(), &a);
}

TEST_F(TransformTest, ReparentingUnderItsOwnChildIsRefused) {
    GameObject& a = scene->CreateObject("a");
    GameObject& c = a.CreateChild("c");
    // The capture has to exist before the call whose message it should hold. The refused call
    // leaves the object a root, which keeps the tree free of a cycle.
    LogCapture logs;
    a.transform().SetParent(&c.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(logs.Contains("descendant"));
}

TEST_F(TransformTest, LookAtAndChildLookupsAreChecked) {
    GameObject& a = scene->CreateObject("a");
    a.transform().LookAt(Vec3{0, 0, -5});
    EXPECT_NEAR(a.transform().eulerAngles().y, 180.0f, 1e-3f);
    LogCapture logs;
    // An index past the end gives null and a log message. A path that Find cannot follow to its
    // end gives null too, as x/z shows below.
    EXPECT_EQ(a.transform().GetChild(3), nullptr);
    EXPECT_TRUE(logs.Contains("no child 3"));
    a.CreateChild("x").CreateChild("y");
    EXPECT_NE(a.transform().Find("x/y"), nullptr);
    EXPECT_EQ(a.transform().Find("x/z"), nullptr);
}

TEST_F(TransformTest, VersionMovesWhenAnAncestorMoves) {
    GameObject& p = scene->CreateObject("p");
    GameObject& c = p.CreateChild("c");
    // Taken before the parent moves. The child's own local values are never touched, so the rise
    // must come from the ancestor.
    const auto v = c.transform().version();
    (void)c.transform().position();
    p.transform().SetPosition({1, 0, 0});
    EXPECT_GT(c.transform().version(), v);
}

// A watch hears every way its transform's world place can change, and its object's layer (once
// or more: a watch only needs to know that it should look again).
TEST_F(TransformTest, AWatchHearsEveryChangeOfItsPlaceAndLayer) {
    struct Counter final : TransformWatch {
        int heard = 0;
        void TransformChanged() override { ++heard; }
    };
    GameObject& lone = scene->CreateObject("lone");  // a root without children: the fast path
    GameObject& p = scene->CreateObject("p");
    GameObject& c = p.CreateChild("c");
    GameObject& other = scene->CreateObject("other");
    Counter onLone, onChild;
    lone.transform().SetWatch(&onLone);
    c.transform().SetWatch(&onChild);
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool loneHears, childHears;
    };
    // The rows run in order on the same objects and build on each other: the old parent is silent
    // only because an earlier row moved the child away, and the repeated layer is silent only
    // because the row before it set 3.
    const Change changes[] = {
        {"lone placed",
         [&] {
             lone.transform().SetPosition({1, 0, 0});
         },
         true, false},
        {"lone placed locally",
         [&] {
             lone.transform().SetLocalPosition({2, 0, 0});
         },
         true, false},
        {"lone turned",
         [&] {
             lone.transform().SetEulerAngles({0, 90, 0});
         },
         true, false},
        {"parent moved",
         [&] {
             p.transform().SetPosition({0, 1, 0});
         },
         false, true},
        {"parent scaled",
         [&] {
             p.transform().SetLocalScale({2, 2, 2});
         },
         false, true},
        {"child moved",
         [&] {
             c.transform().SetLocalPosition({0, 0, 1});
         },
         false, true},
        {"child moved to another parent", [&] { c.transform().SetParent(&other.transform()); },
         false, true},
        {"new parent moved",
         [&] {
             other.transform().SetPosition({5, 0, 0});
         },
         false, true},
        {"old parent moved",
         [&] {
             p.transform().SetPosition({0, 2, 0});
         },
         false, false},
        {"child's layer set", [&] { c.SetLayer(3); }, false, true},
        {"child's layer set again, the same", [&] { c.SetLayer(3); }, false, false},
        {"lone's layer set", [&] { lone.SetLayer(4); }, true, false},
    };
    for (const Change& ch : changes) {
        // Counts are taken anew for each row, so calls from earlier rows do not matter. Only a
        // rise is tested, not its size.
        const int lone0 = onLone.heard, child0 = onChild.heard;
        ch.apply();
        EXPECT_EQ(onLone.heard > lone0, ch.loneHears) << ch.what;
        EXPECT_EQ(onChild.heard > child0, ch.childHears) << ch.what;
    }
    lone.transform().SetWatch(nullptr);
    const int heard = onLone.heard;
    lone.transform().SetPosition({9, 9, 9});
    EXPECT_EQ(onLone.heard, heard);
    // The counters are locals and die before the fixture's engine does, so neither transform may
    // be left pointing at one.
    c.transform().SetWatch(nullptr);
}

}  // namespace
