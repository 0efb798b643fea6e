/*
 * Checks how CameraBrain moves the one real camera between virtual ones, and how Camera turns that
 * view into rays and points. The brain picks a live virtual camera from those that are active and,
 * on a Tick, writes its position and field of view to the main camera, cutting or blending after a
 * switch. Tests therefore change the virtual cameras first, tick, and then read the main camera.
 * The last two tests cover the choice of main camera and when visual effects count as shown.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraFilterEffect.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/VirtualCamera.h"

using namespace gw;

namespace {

// A main camera and two virtual ones that differ in x (0 and 10) and in field of view (60 and 20),
// so x() and fieldOfView tell how far a blend has come.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.scenes().Register("S", 0, [this](Scene& s) {
            GameObject& m = s.CreateObject("Main Camera");
            m.SetTag("MainCamera");
            main = &m.AddComponent<Camera>();
            a = &Virtual(s, "A", {0, 0, 0}, 60);
            b = &Virtual(s, "B", {10, 0, 0}, 20);
            // With B off, A is the sole candidate and each test starts from a settled view of it.
            b->gameObject().SetActive(false);
        });
        e.scenes().LoadNow("S");
        brain = &e.ModuleOrCreate<CameraBrain>();
        // The brain has to exist before this tick, which places the main camera at A without a
        // blend left over.
        e.Tick(0.02f);
    }
    static VirtualCamera& Virtual(Scene& s, const char* name, Vec3 at, float fov) {
        GameObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.fieldOfView = fov;
        return v;
    }
    // Camera a -> b, as the cut-scenes switch.
    void Switch(VirtualCamera* from, VirtualCamera* to) {
        // No tick runs between the two calls, so the main camera is not updated while both are
        // off.
        from->gameObject().SetActive(false);
        to->gameObject().SetActive(true);
    }
    void Run(float seconds) {
        // Fifty ticks of 0.02 s make a second; the half rounds to the nearest whole tick, so 0.5 s
        // gives 25.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) e.Tick(0.02f);
    }
    float x() const { return main->transform().position().x; }

    Engine e;
    Camera* main = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    CameraBrain* brain = nullptr;
};

}  // namespace

TEST_F(CameraTest, BlendIsHalfwayAtHalfItsTime) {
    ASSERT_EQ(brain->liveCamera(), a);
    EXPECT_FLOAT_EQ(x(), 0);
    brain->defaultBlendTime = 2;
    Switch(a, b);
    e.Tick(0.02f);  // the switch is seen: the blend starts from camera A
    EXPECT_TRUE(brain->isBlending());
    EXPECT_FLOAT_EQ(x(), 0);
    Run(0.5f);
    // 0.5 s of a 2 s blend is a quarter; a linear blend would stand at x = 2.5 here.
    EXPECT_NEAR(brain->blendProgress(), 0.25f, 1e-3f);
    EXPECT_GT(x(), 0.5f);  // eased: slower than linear at the start
    EXPECT_LT(x(), 2.5f);
    Run(0.5f);
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-3f);
    // Halfway the easing meets the straight line again: x is midway between 0 and 10, the field of
    // view between 60 and 20.
    EXPECT_NEAR(x(), 5, 1e-2f);
    EXPECT_NEAR(main->fieldOfView, 40, 1e-1f);
    // One tick more than the second that remains, so rounding in the summed time cannot leave the
    // blend just short of its end.
    Run(1.02f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FLOAT_EQ(main->fieldOfView, 20);
}

TEST_F(CameraTest, ZeroBlendCuts) {
    brain->defaultBlendTime = 0;
    Switch(a, b);
    e.Tick(0.02f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FLOAT_EQ(main->fieldOfView, 20);
}

TEST_F(CameraTest, BlendTimeIsTakenAtTheSwitch) {
    brain->defaultBlendTime = 1;
    Switch(a, b);
    e.Tick(0.02f);
    brain->defaultBlendTime = 0;  // later changes do not shorten a running blend
    Run(0.5f);
    EXPECT_NEAR(x(), 5, 1e-2f);
}

TEST_F(CameraTest, MostRecentlyActivatedCandidateIsLive) {
    b->gameObject().SetActive(true);
    // liveCamera() reflects the activation before any tick; the main camera itself moves on the
    // next one.
    EXPECT_EQ(brain->liveCamera(), b);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(brain->liveCamera(), a);
    // Disabling the component alone, with its object still active, takes a camera out of the
    // running too.
    a->SetEnabled(false);
    EXPECT_EQ(brain->liveCamera(), b);  // the next most recent takes over
    brain->defaultBlendTime = 0;
    e.Tick(0.02f);
    EXPECT_FLOAT_EQ(x(), 10);
    b->gameObject().SetActive(false);
    EXPECT_EQ(brain->liveCamera(), nullptr);
    // B moves while it is off; a brain still following it would take the view to 30.
    b->transform().SetPosition({30, 0, 0});
    Run(0.1f);
    EXPECT_FLOAT_EQ(x(), 10);  // nothing live: the view stays
}

TEST_F(CameraTest, SwitchMidBlendStartsFromTheBlendedView) {
    brain->defaultBlendTime = 2;
    Switch(a, b);
    e.Tick(0.02f);
    Run(1);
    const float reached = x();
    Switch(b, a);
    e.Tick(0.02f);
    // The way back starts where the first blend had got to, about x = 5, not from B at 10, so the
    // picture does not jump.
    EXPECT_NEAR(x(), reached, 1e-4f);
    Run(1);
    // One second into the new 2 s blend, half of the distance back to A's x = 0 is covered.
    EXPECT_NEAR(x(), reached / 2, 1e-2f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(CameraTest, FollowsAndLooksAtTargets) {
    GameObject& target = e.scenes().activeScene()->CreateObject("Target");
    target.transform().SetPosition({0, 0, 20});
    a->follow = &target;
    a->followOffset = {0, 2, -5};
    a->lookAt = &target;
    e.Tick(0.02f);
    // Target (0, 0, 20) plus offset (0, 2, -5). From there the target lies along (0, -2, 5), the
    // direction checked next.
    EXPECT_EQ(main->transform().position(), Vec3(0, 2, 15));
    EXPECT_NEAR(glm::dot(main->transform().forward(), glm::normalize(Vec3{0, -2, 5})), 1, 1e-5f);
}

TEST_F(CameraTest, ViewportAndScreenRays) {
    e.input().SetScreenSize({1280, 720});
    // Set by hand with no tick afterwards, as the brain would put the camera back at its live
    // virtual one.
    main->transform().SetPositionAndRotation({1, 2, 3}, math::Euler(0, 90, 0));  // facing +x
    main->fieldOfView = 60;
    const Ray centre = main->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::length(centre.direction - Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(centre.origin - Vec3(1.3f, 2, 3)), 0, 1e-5f);  // on the near plane
    const Ray top = main->ViewportPointToRay({0.5f, 1});
    // The field of view is vertical: the top edge is half of 60 degrees above the centre.
    EXPECT_NEAR(std::asin(top.direction.y) * math::kRad2Deg, 30, 1e-3f);
    const Ray screenCentre = main->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::length(screenCentre.direction - centre.direction), 0, 1e-6f);

    const Vec3 p{8, 3.5f, 1};
    const Vec3 v = main->WorldToViewportPoint(p);
    // Viewport z is the depth along the view: facing +x from x = 1, a point at x = 8 is 7 ahead.
    EXPECT_NEAR(v.z, 7, 1e-4f);
    EXPECT_NEAR(glm::length(main->ViewportToWorldPoint(v) - p), 0, 1e-4f);
    const Ray through = main->ViewportPointToRay({v.x, v.y});
    EXPECT_NEAR(glm::dot(through.direction, glm::normalize(p - through.origin)), 1, 1e-5f);
    const Vec3 s = main->WorldToScreenPoint(p);
    EXPECT_NEAR(s.x, v.x * 1280, 1e-2f);

    e.input().SetScreenSize({0, 0});  // a minimised window must not divide by zero
    EXPECT_TRUE(std::isfinite(main->ScreenPointToRay({10, 10}).direction.x));
}

TEST_F(CameraTest, MainCameraPrefersTheTag) {
    GameObject& other = e.scenes().activeScene()->CreateObject("Other");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(e), main);
    // With the tagged camera inactive, the untagged one is taken instead.
    main->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(e), other.GetComponent<Camera>());
}

TEST_F(CameraTest, EffectsShowOnlyWhenOn) {
    GameObject& o = e.scenes().activeScene()->CreateObject("Book");
    auto& outline = o.AddComponent<OutlineHighlight>();
    EXPECT_TRUE(outline.isShown());
    // An effect can be hidden in three ways, tried in turn: its object inactive, its highlight
    // off, its component disabled.
    o.SetActive(false);
    EXPECT_FALSE(outline.isShown());
    o.SetActive(true);
    outline.SetHighlighted(false);
    EXPECT_FALSE(outline.isShown());
    auto& filter =
        main->gameObject().AddComponent<CameraFilterEffect>(CameraFilterLook::OldTelevision);
    EXPECT_TRUE(filter.isShown());
    filter.SetEnabled(false);
    EXPECT_FALSE(filter.isShown());
}
