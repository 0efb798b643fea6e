/*
 * Checks how canvas units become screen pixels: the scaler turns a screen size into a factor,
 * anchors, pivot, size and position give an element's rectangle, and that rectangle answers hit
 * tests. Image fill and sprite sizes come last. The expected numbers rest on a reference
 * resolution of 1280 by 720, so on the fixture's default screen one unit is one pixel. Positions
 * count from the bottom-left corner, with y going up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/UiFixture.h"
#include "engine/input/Input.h"

using namespace gw;
using gw::test::ExpectRectNear;
using gw::test::UiWorld;

namespace {

// A screen in pixels, a match from 0 (width) to 1 (height), and the factor expected for them.
struct ScalerCase {
    Vec2 screen;
    float match;
    float want;
};

// For 2400 x 1080 the width asks for 2400 / 1280 = 1.875 and the height for 1080 / 720 = 1.5. A
// match between 0 and 1 blends the two geometrically: 0.5 gives about 1.677, where a plain average
// would give 1.6875.
TEST(CanvasScaler, ScaleFactorAtScreenSizes) {
    const ScalerCase cases[] = {
        {{1280, 720}, 0, 1},
        {{1280, 720}, 1, 1},
        {{2560, 1440}, 0.5f, 2},
        {{640, 360}, 0, 0.5f},
        {{2400, 1080}, 0, 1.875f},  // wider than 16:9, fitting the width
        {{2400, 1080}, 1, 1.5f},    // ... fitting the height
        {{2400, 1080}, 0.5f, std::sqrt(1.875f * 1.5f)},
        {{1024, 768}, 0, 0.8f},
        {{1024, 768}, 1, 768.0f / 720.0f},
        {{720, 1280}, 0, 0.5625f},  // portrait
        {{0, 720}, 0, 1},           // no area: stays finite
        {{-5, -5}, 1, 1},
    };
    UiWorld w;
    CanvasScaler& s = *w.MakeCanvas("C").GetComponent<CanvasScaler>();
    for (const auto& c : cases) {
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.want, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScaler, ModesAndRefusedValues) {
    UiWorld w;
    CanvasScaler& s = *w.MakeCanvas("C").GetComponent<CanvasScaler>();
    // Expand takes the smaller of the two ratios and Shrink the larger. The match is still 0 here,
    // which alone would give 1.875, so the 1.5 shows that Expand does not use it.
    s.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_NEAR(s.ScaleFactorFor({2400, 1080}), 1.5f, 1e-5f);
    s.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_NEAR(s.ScaleFactorFor({2400, 1080}), 1.875f, 1e-5f);
    s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    s.SetConstantScaleFactor(0);  // refused
    EXPECT_EQ(s.ScaleFactorFor({2400, 1080}), 1);
    s.SetConstantScaleFactor(3);
    EXPECT_EQ(s.ScaleFactorFor({100, 100}), 3);

    // Out of range is clamped, NaN becomes 0, and a reference size with one zero side is refused
    // whole, keeping the earlier one.
    s.SetMatchWidthOrHeight(7);
    EXPECT_EQ(s.matchWidthOrHeight(), 1);
    s.SetMatchWidthOrHeight(NAN);
    EXPECT_EQ(s.matchWidthOrHeight(), 0);
    s.SetReferenceResolution({0, 720});
    EXPECT_EQ(s.referenceResolution(), Vec2(1280, 720));
}

TEST(CanvasScaler, CanvasFollowsTheScreen) {
    UiWorld w({2400, 1080});
    GameObject& c = w.MakeCanvas("C", 0, 1);
    RectTransform& rt = *c.GetComponent<RectTransform>();
    // No frame has run yet: the factor and the size are already right after the canvas is built.
    // The size is the screen divided by the factor, 2400 / 1.5 = 1600 by 1080 / 1.5 = 720.
    EXPECT_NEAR(c.GetComponent<Canvas>()->scaleFactor(), 1.5f, 1e-5f);
    EXPECT_NEAR(rt.size().x, 1600, 1e-3f);
    EXPECT_NEAR(rt.size().y, 720, 1e-3f);
    ExpectRectNear(rt.ScreenRect(), {0, 0, 2400, 1080});
}

TEST(RectTransform, PinnedAndStretchedUnderAScaledCanvas) {
    UiWorld w({2560, 1440});  // scale 2
    GameObject& c = w.MakeCanvas("C");
    GameObject& pinned = w.MakeImage(c, "Pinned", {10, 20}, {100, 50});
    ExpectRectNear(pinned.GetComponent<RectTransform>()->ScreenRect(), {20, 40, 200, 100});

    GameObject& stretched = w.MakeImage(c, "Stretched", {0, 0}, {0, 0});
    RectTransform& s = *stretched.GetComponent<RectTransform>();
    s.SetAnchors({0, 0}, {1, 1});
    s.SetPivot({0.5f, 0.5f});
    // With the anchors apart, the size delta is added to the span between them: 1280 - 20 = 1260
    // by 720 - 40 = 680 units. Centred, that leaves 10 and 20 units on either side, and the scale
    // of 2 doubles all of it.
    s.SetSizeDelta({-20, -40});
    s.SetAnchoredPosition({0, 0});
    ExpectRectNear(s.ScreenRect(), {20, 40, 2520, 1360});

    // Top-right corner of a centred parent, with a top-right pivot.
    GameObject& panel = w.scene->CreateObject("Panel", &c.transform());
    RectTransform& p = panel.AddComponent<RectTransform>();
    p.SetSizeDelta({400, 200});
    GameObject& badge = w.scene->CreateObject("Badge", &panel.transform());
    RectTransform& b = badge.AddComponent<RectTransform>();
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({50, 30});
    // The badge's top right lands 5 units inside the panel's corner, at (835, 455); taking off its
    // size of 50 by 30 gives the start below.
    b.SetAnchoredPosition({-5, -5});
    // Canvas centre (640, 360) units; panel top right (840, 460); badge from (785, 425).
    ExpectRectNear(b.ScreenRect(), {785 * 2, 425 * 2, 100, 60});
}

TEST(RectTransform, AnchoredPositionSurvivesAScreenChange) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C", 0, 1);
    GameObject& corner = w.scene->CreateObject("Corner", &c.transform());
    RectTransform& rt = corner.AddComponent<RectTransform>();
    rt.SetAnchors({1, 0}, {1, 0});
    rt.SetPivot({1, 0});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({-10, 10});
    ExpectRectNear(rt.ScreenRect(), {1170, 10, 100, 100});

    w.engine.input().SetScreenSize({2400, 1080});  // scale 1.5, canvas 1600 x 720 units
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-10, 10));
    // The offset and the size both scale by 1.5: 15 pixels of margin and 150 of width leave the
    // left edge at 2400 - 165.
    ExpectRectNear(rt.ScreenRect(), {2400 - 165, 15, 150, 150});
}

TEST(RectTransform, MovingTheTransformMovesTheElement) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C");
    GameObject& icon = w.MakeImage(c, "Icon", {100, 100}, {40, 40});
    RectTransform& rt = *icon.GetComponent<RectTransform>();
    // A tween or a script moves it in world space, which is screen pixels here.
    icon.transform().SetPosition({500, 300, 0});
    EXPECT_EQ(rt.ScreenPosition(), Vec2(500, 300));
    // Anchors and pivot are both at the bottom left and the scale is 1, so the anchored position
    // equals the screen position.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(500, 300));
    ExpectRectNear(rt.ScreenRect(), {500, 300, 40, 40});

    // Local position 0 is the parent's pivot: the middle of the screen.
    icon.transform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(rt.ScreenPosition(), Vec2(640, 360));
}

TEST(RectTransform, ScaleAndRotationShapeTheHitArea) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C");
    GameObject& box = w.MakeImage(c, "Box", {100, 100}, {100, 20});
    RectTransform& rt = *box.GetComponent<RectTransform>();
    rt.SetPivot({0.5f, 0.5f});  // the pivot change keeps the anchored position
    ExpectRectNear(rt.ScreenRect(), {50, 90, 100, 20});

    box.transform().SetLocalScale({2, 2, 1});
    // Scaling works outward from the pivot at (100, 100): 200 by 40 pixels around it start at (0,
    // 80).
    ExpectRectNear(rt.ScreenRect(), {0, 80, 200, 40});
    EXPECT_TRUE(rt.ContainsScreenPoint({5, 85}));

    box.transform().SetLocalScale({1, 1, 1});
    box.transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    // After the quarter turn the box reaches 50 pixels up and down from its pivot but only 10
    // sideways.
    EXPECT_TRUE(rt.ContainsScreenPoint({100, 140}));
    EXPECT_FALSE(rt.ContainsScreenPoint({140, 100}));

    box.transform().SetLocalScale({0, 0, 1});  // popped out: nothing to hit
    EXPECT_FALSE(rt.ContainsScreenPoint({100, 100}));
    // A zero scale cannot be inverted, so there is no local point to give back.
    EXPECT_FALSE(rt.ScreenToLocalPoint({100, 100}).has_value());
}

TEST(RectTransform, EdgesBelongToOneElementOnly) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C");
    RectTransform& left = *w.MakeImage(c, "L", {0, 0}, {100, 100}).GetComponent<RectTransform>();
    RectTransform& right = *w.MakeImage(c, "R", {100, 0}, {100, 100}).GetComponent<RectTransform>();
    // An element owns its left and bottom edges but not its right one, so a touch at x = 100 hits
    // just one of these neighbours.
    EXPECT_FALSE(left.ContainsScreenPoint({100, 50}));
    EXPECT_TRUE(right.ContainsScreenPoint({100, 50}));
    EXPECT_TRUE(left.ContainsScreenPoint({0, 0}));
}

TEST(Image, FillSpriteAndNativeSize) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C");
    Image& img = *w.MakeImage(c, "Img", {0, 0}, {10, 10}).GetComponent<Image>();
    img.SetFillAmount(1.5f);
    EXPECT_EQ(img.fillAmount(), 1);
    img.SetFillAmount(-1);
    EXPECT_EQ(img.fillAmount(), 0);
    img.SetFillAmount(NAN);
    EXPECT_EQ(img.fillAmount(), 0);

    img.SetNativeSize();  // no sprite: unchanged
    EXPECT_EQ(img.rectTransform()->size(), Vec2(10, 10));
    img.SetSprite("key_card", {64, 32});
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform()->size(), Vec2(64, 32));
    // One negative side makes the whole sprite size zero, not just that side.
    img.SetSprite("broken", {-1, 5});
    EXPECT_EQ(img.spriteSize(), Vec2(0, 0));
    img.ClearSprite();
    EXPECT_FALSE(img.hasSprite());
}

}  // namespace
