#include "engine/render/CameraClearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

using namespace gw;

namespace {

// A scripted world: solid half-spaces x >= wall (for walls ahead on +x) and x <= -wall.
class Walls : public ClearanceWorld {
  public:
    std::optional<float> plusX, minusX;
    int overlapTests = 0;

    // How far a point is from the nearest wall (infinity with none).
    float Gap(const Vec3& p) const {
        float g = INFINITY;
        if (plusX) g = std::min(g, *plusX - p.x);
        if (minusX) g = std::min(g, p.x + *minusX);
        return g;
    }
    bool Overlaps(const Vec3& c, float r) override {
        ++overlapTests;
        return Gap(c) < r;
    }
    std::optional<float> Sweep(const Vec3& o, float r, const Vec3& d, float max) override {
        if (Gap(o) < r) return std::nullopt;  // already touching: not met
        std::optional<float> best;
        const auto meet = [&](float t) {
            if (t >= 0 && t <= max && (!best || t < *best)) best = t;
        };
        if (plusX && d.x > 0) meet((*plusX - r - o.x) / d.x);
        if (minusX && d.x < 0) meet((-*minusX + r - o.x) / d.x);
        return best;
    }
};

const ClearanceLens kLens{60.0f, 16.0f / 9.0f, 0.3f};
const ClearanceTuning kTuning{};

// The near plane's corners stay `margin` inside the free space around where the view sits.
void ExpectNearPlaneClear(const Walls& w, const Vec3& at, float clearRadius) {
    const float nearClip = ClearNearClip(clearRadius, kLens, kTuning);
    const float reach = NearPlaneReach(nearClip, kLens.fieldOfView, kLens.aspect);
    if (nearClip > kTuning.minNearClip + 1e-6f) {
        EXPECT_LE(reach + kTuning.margin, w.Gap(at) + 1e-3f) << "near " << nearClip;
    }
    EXPECT_LE(nearClip, kLens.nearClip);
}

TEST(CameraClearanceTest, NearPlaneReachIsTheCornersDistance) {
    // A 90 degree square lens: the corners of a plane 1 ahead are at (+-1, +-1, 1).
    EXPECT_NEAR(NearPlaneReach(1.0f, 90.0f, 1.0f), std::sqrt(3.0f), 1e-5f);
    EXPECT_NEAR(NearClipForReach(std::sqrt(3.0f), 90.0f, 1.0f), 1.0f, 1e-5f);
    // The game's lens at 16:9: a 0.3 plane reaches past the capsule's 0.4.
    EXPECT_GT(NearPlaneReach(0.3f, 60.0f, 16.0f / 9.0f), 0.4f);
    EXPECT_EQ(NearClipForReach(-1.0f, 60.0f, 1.0f), 0.0f);
}

TEST(CameraClearanceTest, ClearWayKeepsTheArmAndTheLens) {
    Walls w;
    const Vec3 anchor{0, 1.4f, 0}, wanted{-2, 1.4f, 0};
    const ClearArm arm = FindClearArm(w, anchor, wanted, kLens, kTuning);
    EXPECT_FLOAT_EQ(arm.length, 2.0f);
    EXPECT_FLOAT_EQ(arm.wantedLength, 2.0f);
    EXPECT_NEAR(arm.direction.x, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(arm.radius, NearPlaneReach(0.3f, 60, 16.0f / 9.0f) + kTuning.margin);
    EXPECT_FLOAT_EQ(ClearNearClip(arm.radius, kLens, kTuning), 0.3f);
    EXPECT_EQ(w.overlapTests, 1);  // no search when the first sphere is clear
}

// A wall behind the pivot (the arm points at it) at several distances: the view stops short of
// it, and its near plane never reaches the wall.
TEST(CameraClearanceTest, WallBehindThePivotPullsTheViewIn) {
    const float need = NearPlaneReach(0.3f, 60, 16.0f / 9.0f) + kTuning.margin;
    struct Case {
        float wall;      // distance of the wall from the anchor
        float expected;  // arm length
    };
    const Case cases[] = {
        {5.0f, 2.0f},         // beyond the arm's end: nothing to do
        {2.0f + need, 2.0f},  // the sphere just touches at the arm's end
        {1.5f, 1.5f - need},  // part way
        {need + 0.1f, 0.1f},  // nearly all the way in
        {need, 0.0f},         // the sphere touches at the anchor
        {0.3f, 0.0f},         // the anchor itself is close: the lens shrinks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        Walls w;
        w.minusX = c.wall;
        const Vec3 anchor{0, 0, 0};
        const ClearArm arm = FindClearArm(w, anchor, {-2, 0, 0}, kLens, kTuning);
        EXPECT_NEAR(arm.length, c.expected, 2e-3f);
        EXPECT_LE(arm.radius, std::min(need, c.wall) + 1e-6f);
        const Vec3 at = anchor + arm.direction * arm.length;
        EXPECT_GE(w.Gap(at) + 1e-3f, arm.radius);
        ExpectNearPlaneClear(w, at, arm.radius);
    }
}

// The character's eyes 0.4 from a wall ahead (its capsule's radius), with no arm: the view stays
// at the eyes and the near plane comes in so that its corners keep the margin from the wall;
// nearer than the lens's floor it goes no further.
TEST(CameraClearanceTest, NearPlaneKeepsItsMarginFromAWall) {
    enum class Near { Lens, Fitted, Floored };
    struct Case {
        float wall;
        Near expected;
    };
    for (const Case c : {Case{0.6f, Near::Lens}, Case{0.4f, Near::Fitted}, Case{0.2f, Near::Fitted},
                         Case{0.06f, Near::Floored}, Case{0.0f, Near::Floored}}) {
        SCOPED_TRACE(c.wall);
        Walls w;
        w.plusX = c.wall;
        const Vec3 eyes{0, 1.43f, 0};
        const ClearArm arm = FindClearArm(w, eyes, eyes, kLens, kTuning);
        EXPECT_EQ(arm.length, 0.0f);
        EXPECT_EQ(arm.wantedLength, 0.0f);
        const float nearClip = ClearNearClip(arm.radius, kLens, kTuning);
        if (c.expected == Near::Lens) {
            EXPECT_FLOAT_EQ(nearClip, kLens.nearClip);
        } else if (c.expected == Near::Floored) {
            EXPECT_FLOAT_EQ(nearClip, kTuning.minNearClip);
        } else {
            EXPECT_NEAR(NearPlaneReach(nearClip, 60, 16.0f / 9.0f) + kTuning.margin,
                        std::min(c.wall, arm.radius), 2e-3f);
            EXPECT_LT(nearClip, 0.3f);
        }
        ExpectNearPlaneClear(w, eyes, arm.radius);
    }
}

TEST(CameraClearanceTest, ArmPullsInAtOnceAndEasesOut) {
    // The first frame, and any shorter target, is taken at once.
    EXPECT_FLOAT_EQ(EaseArm(-1, 1.5f, 0.016f, kTuning), 1.5f);
    EXPECT_FLOAT_EQ(EaseArm(2.0f, 0.3f, 0.016f, kTuning), 0.3f);
    // A longer one is eased towards, steadily, without overshooting; a frozen frame holds.
    EXPECT_FLOAT_EQ(EaseArm(0.3f, 2.0f, 0.0f, kTuning), 0.3f);
    float shown = 0.0f;
    std::vector<float> trail;
    for (int frame = 0; frame < 60; ++frame) {
        const float next = EaseArm(shown, 2.0f, 1.0f / 60, kTuning);
        EXPECT_GT(next, shown);
        EXPECT_LE(next, 2.0f);
        shown = next;
        trail.push_back(shown);
    }
    EXPECT_LT(trail[0], 0.5f);       // no jump on the first frame out
    EXPECT_GT(trail.back(), 1.99f);  // out by the end of a second
    // At another frame time, the same time gets the same way out.
    float coarse = 0.0f;
    for (int frame = 0; frame < 15; ++frame) coarse = EaseArm(coarse, 2.0f, 1.0f / 30, kTuning);
    EXPECT_NEAR(coarse, trail[29], 1e-4f);
}

// The brain with the physics world: the drawn view of a camera shaken into a wall stops short of
// it, while the camera's transform, which rays are cast from, stays where the brain put it.
class CameraClearanceBrainTest : public gw::test::PhysicsFixture {};

TEST_F(CameraClearanceBrainTest, DrawnViewIsPulledOutOfTheWallButRaysAreNot) {
    GameObject& wall = Make("Wall", {-1.5f, 0, 0});
    wall.AddComponent<BoxCollider>(Vec3{1, 4, 4});  // its face at x = -1
    GameObject& body = Make("Body", {0, 0, 0});
    GameObject& pivot = Make("Pivot", {0, 1.4f, 0}, &body.transform());
    VirtualCamera& v = pivot.AddComponent<VirtualCamera>();
    v.clearOf = LayerMask::FromLayer(LayerMask::kDefault);
    v.clearanceAnchor = &body;
    v.anchorOffset = {0, 1.4f, 0};
    GameObject& m = Make("Main Camera");
    m.SetTag("MainCamera");
    Camera& cam = m.AddComponent<Camera>();
    engine.ModuleOrCreate<CameraBrain>();
    Step();

    // At rest the view is at the eyes with the lens's own near plane.
    EXPECT_NEAR(glm::length(cam.drawnPosition() - Vec3{0, 1.4f, 0}), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.drawnNearClip(), cam.nearClipPlane);

    // Shaken 2 units into the wall: the camera itself goes there, the drawn view stops short.
    // It eases out from the eyes towards the wall and stops there.
    pivot.transform().SetLocalPosition({-2, 1.4f, 0});
    float last = 0;
    for (int i = 0; i < 50; ++i) {
        Step();
        EXPECT_NEAR(cam.transform().position().x, -2.0f, 1e-4f);
        const Vec3 drawn = cam.drawnPosition();
        EXPECT_LE(drawn.x, last + 1e-5f);
        EXPECT_GT(drawn.x, -1.0f + NearPlaneReach(cam.drawnNearClip(), 60, cam.aspect()));
        last = drawn.x;
    }
    EXPECT_NEAR(last, -1.0f + cam.clearRadius(), 0.02f);
    EXPECT_LT(last, -0.4f);
    // A wall that comes closer pulls it in at once.
    wall.transform().SetPosition({-1.2f, 0, 0});
    Step();
    EXPECT_NEAR(cam.drawnPosition().x, -0.7f + cam.clearRadius(), 0.02f);

    // Back from the wall: the view eases out to the camera again.
    pivot.transform().SetLocalPosition({0.5f, 1.4f, 0});
    Step();
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_NEAR(cam.drawnPosition().x, 0.5f, 1e-3f);

    // A camera that asks for nothing is drawn as it is, even inside the wall.
    v.clearOf = LayerMask::Nothing();
    pivot.transform().SetLocalPosition({-2, 1.4f, 0});
    Step();
    EXPECT_NEAR(cam.drawnPosition().x, -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.drawnNearClip(), cam.nearClipPlane);
}

}  // namespace
