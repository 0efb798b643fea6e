// Screen fitting, draw order and the display utilities: the aspect cases of the three fitting
// components (and their refit when the window is resized), the sorter's truncation and
// throttling, the inverted mask material, the helpers and the read-only dictionary.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/Helper.h"
#include "display/HelperDev/CanvasScaler.h"
#include "display/LayerMaskProccess.h"
#include "display/LayerSorter.h"
#include "display/ObjScaler.h"
#include "display/ReadOnlyDictionary.h"
#include "display/ScalerUI.h"
#include "display/ScreenFit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// One frame at 60 per second. The sorter's throttling tests depend on it: 3 frames are 0.05 s and
// 7 are about 0.117 s, on either side of its 0.1 s interval.
constexpr float kDt = 1.0f / 60.0f;

struct AspectCase {
    const char* name;
    gw::Vec2 screen;
    float ratio;
    float match;
};

// 16:9 is the reference itself (the test is r >= 1, so it matches the height); 2400 x 1080 is a
// wide phone, 1024 x 768 a 4:3 tablet.
const AspectCase kAspects[] = {
    {"16:9", {1920, 1080}, 1.0f, 1.0f},
    {"2400x1080", {2400, 1080}, 1.25f, 1.0f},
    {"1024x768", {1024, 768}, 0.75f, 0.0f},
};

// Holds one engine per test and loads single-object scenes into it. Tests that go through several
// screens make an engine for each case instead, so that no case starts with what the last one
// left.
class DisplayTest : public ::testing::Test {
  protected:
    gw::Engine e;

    // Loads a scene of one object built by `build` on a screen of `screen` pixels.
    gw::GameObject& Load(gw::Vec2 screen, std::function<void(gw::GameObject&)> build) {
        // The size comes before the load, because the fitting components read it as they wake.
        e.input().SetScreenSize(screen);
        // The builder is captured by value, as the scene list keeps the lambda after this call has
        // returned.
        e.scenes().Register("S", 0, [build](gw::Scene& s) { build(s.CreateObject("Obj")); });
        e.scenes().LoadNow("S");
        // The object belongs to the loaded scene, so the reference is good only while that scene
        // is.
        return *e.Find("Obj");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Tick(kDt);
    }
};

TEST(ScreenFitTest, RatioComparesTheScreenWithTheReference) {
    for (const AspectCase& c : kAspects) {
        const auto r = ScreenFit::Ratio(1280, 720, c.screen);
        // The ratio is optional, so it has to be checked before it is read on the next line.
        ASSERT_TRUE(r) << c.name;
        EXPECT_FLOAT_EQ(*r, c.ratio) << c.name;
    }
    // A minimised window or a reference left at zero gives no fit instead of inf or NaN.
    EXPECT_FALSE(ScreenFit::Ratio(1280, 720, {0, 0}));
    EXPECT_FALSE(ScreenFit::Ratio(0, 720, {1920, 1080}));
}

TEST_F(DisplayTest, ScalerUiMatchesTheHeightOnWideScreensAndTheWidthOnNarrowOnes) {
    for (const AspectCase& c : kAspects) {
        gw::Engine eng;
        eng.input().SetScreenSize(c.screen);
        eng.scenes().Register("S", 0, [](gw::Scene& s) {
            gw::GameObject& go = s.CreateObject("Canvas");
            go.AddComponent<gw::Canvas>();
            // 0.5 is neither of the two possible results, so a 1 or 0 afterwards must have been
            // written by ScalerUI.
            go.AddComponent<gw::CanvasScaler>().SetMatchWidthOrHeight(0.5f);
            go.AddComponent<ScalerUI>();
        });
        eng.scenes().LoadNow("S");
        const gw::GameObject* go = eng.Find("Canvas");
        ASSERT_NE(go, nullptr);
        // ratio holds the chosen match, 0 or 1, and not the aspect ratio: a 1.25 screen gives 1
        // here.
        EXPECT_FLOAT_EQ(go->GetComponent<ScalerUI>()->ratio, c.match) << c.name;
        EXPECT_FLOAT_EQ(go->GetComponent<gw::CanvasScaler>()->matchWidthOrHeight(), c.match)
            << c.name;
    }
}

TEST_F(DisplayTest, ScalerUiRefitsWhenTheWindowIsResized) {
    gw::GameObject& go = Load({1920, 1080}, [](gw::GameObject& o) {
        o.AddComponent<gw::Canvas>();
        o.AddComponent<gw::CanvasScaler>();
        o.AddComponent<ScalerUI>();
    });
    auto* scaler = go.GetComponent<gw::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1);
    e.input().SetScreenSize({1024, 768});
    // A resize is noticed during a frame and not when the size is set, so one tick is needed
    // before the check.
    Frames(1);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0);
    // Minimised: the last fit stays.
    e.input().SetScreenSize({0, 0});
    Frames(1);
    // The 0 from the 4:3 screen is kept. A screen of no size gives no ratio, and nothing is
    // written.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0);
}

TEST_F(DisplayTest, ScalerUiWithoutACanvasScalerDoesNothing) {
    gw::LogCapture log;
    gw::GameObject& go = Load({1920, 1080}, [](gw::GameObject& o) { o.AddComponent<ScalerUI>(); });
    // The frames after the load show that the update, too, copes with the missing scaler.
    Frames(2);
    const auto* ui = go.GetComponent<ScalerUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->scaler, nullptr);
    EXPECT_TRUE(log.Contains("no canvas scaler"));
}

TEST_F(DisplayTest, ObjScalerScalesTheObjectByTheRatioAndFollowsResizes) {
    for (const AspectCase& c : kAspects) {
        gw::Engine eng;
        eng.input().SetScreenSize(c.screen);
        eng.scenes().Register("S", 0, [](gw::Scene& s) {
            gw::GameObject& go = s.CreateObject("Obj");
            // Objects wake once the scene is built, so this is set before the fit, as scene
            // data is.
            go.AddComponent<ObjScaler>().currentScale = {2, 1, 0.5f};
        });
        eng.scenes().LoadNow("S");
        const gw::Transform& t = eng.Find("Obj")->transform();
        // currentScale is the scale at the reference aspect, and the ratio multiplies each axis:
        // on the 4:3 screen x becomes 2 x 0.75 = 1.5 and z 0.5 x 0.75 = 0.375.
        EXPECT_FLOAT_EQ(t.localScale().x, 2 * c.ratio) << c.name;
        EXPECT_FLOAT_EQ(t.localScale().z, 0.5f * c.ratio) << c.name;
    }
    gw::GameObject& go = Load({1920, 1080}, [](gw::GameObject& o) {
        o.AddComponent<ObjScaler>().currentScale = {1, 1, 1};
    });
    // The base of 1 was fitted at a ratio of 1 when the object woke. The wider screen must turn it
    // into 1.25 on the next frame.
    e.input().SetScreenSize({2400, 1080});
    Frames(1);
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 1.25f);
}

// Builds an object with a child and a grandchild under the scaler, to tell its own scale, that of
// its direct children and that of deeper levels apart.
class HelperDevScalerTest : public DisplayTest {
  protected:
    HelperDev::CanvasScaler* scaler = nullptr;
    gw::Transform* child = nullptr;
    gw::Transform* grandchild = nullptr;

    void Build(gw::Vec2 screen) {
        gw::GameObject& go = Load(screen, [](gw::GameObject& o) {
            o.CreateChild("Child").CreateChild("Grandchild");
            o.AddComponent<HelperDev::CanvasScaler>();
        });
        scaler = go.GetComponent<HelperDev::CanvasScaler>();
        child = &go.FindChild("Child")->transform();
        grandchild = &go.FindChild("Child/Grandchild")->transform();
        // 7 is a marker that the scaler would not produce. It is set after the load, so any later
        // change shows that the scaler wrote to that level.
        child->SetLocalScale({7, 7, 7});
        grandchild->SetLocalScale({7, 7, 7});
    }
};

// The child ratio is the inverse, 1 / 1.25 = 0.8, and the step is the distance between the two,
// 1.25 - 0.8 = 0.45. A match from 0 to 1 moves the children across that step.
TEST_F(HelperDevScalerTest, ScalesItselfByTheRatioWhenItWakes) {
    Build({2400, 1080});
    EXPECT_FLOAT_EQ(scaler->ratio, 1.25f);
    EXPECT_FLOAT_EQ(scaler->ratioChild, 0.8f);
    EXPECT_FLOAT_EQ(scaler->step, 0.45f);
    EXPECT_FLOAT_EQ(scaler->transform().localScale().x, 1.25f);
}

TEST_F(HelperDevScalerTest, AMatchOfZeroNeverTouchesTheChildren) {
    Build({2400, 1080});
    // match is still at its default of 0, so several frames must leave the marker alone.
    Frames(5);
    EXPECT_FLOAT_EQ(child->localScale().x, 7);
}

TEST_F(HelperDevScalerTest, TheSameMatchTwiceScalesTheDirectChildrenOnce) {
    Build({2400, 1080});
    scaler->match = 0.5f;
    Frames(1);
    // 1.25 - 0.5 x 0.45 = 1.025, clamped to 1.
    EXPECT_FLOAT_EQ(child->localScale().x, 1);
    // Only direct children are written. A grandchild follows through its parent's scale, and
    // writing it as well would scale it twice.
    EXPECT_FLOAT_EQ(grandchild->localScale().x, 7);
    // A new marker: assigning the same match again is no change, so the scaler must not overwrite
    // this 3.
    child->SetLocalScale({3, 3, 3});
    scaler->match = 0.5f;
    Frames(2);
    EXPECT_FLOAT_EQ(child->localScale().x, 3);
    scaler->match = 1;  // 1.25 - 0.45 = 0.8
    Frames(1);
    EXPECT_FLOAT_EQ(child->localScale().x, 0.8f);
}

TEST_F(HelperDevScalerTest, AtSixteenByNineEveryChildGetsExactlyTheUnscaledScale) {
    Build({1280, 720});
    // The ratio and its inverse are both 1 on this screen, so the step is 0 and the match makes no
    // difference: 1 - 0.3 x 0 = 1.
    EXPECT_FLOAT_EQ(scaler->step, 0);
    scaler->match = 0.3f;
    Frames(1);
    EXPECT_EQ(child->localScale(), gw::Vec3(1, 1, 1));
}

TEST_F(HelperDevScalerTest, AResizeRefitsItselfAndTheBlendedChildren) {
    Build({1280, 720});
    scaler->match = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(child->localScale().x, 1);
    e.input().SetScreenSize({1024, 768});  // r = 0.75, 1/r = 4/3, step 7/12
    Frames(1);
    EXPECT_FLOAT_EQ(scaler->transform().localScale().x, 0.75f);
    // The step is a distance and so stays positive when the ratio is below its inverse. The child
    // gets 0.75 - 1 x 7 / 12, which is 1 / 6, without a new match being assigned.
    EXPECT_FLOAT_EQ(child->localScale().x, 0.75f - 7.0f / 12.0f);
}

// Builds an object with a renderer and a sorter, and keeps pointers to both for the tests that use
// the shared engine.
class LayerSorterTest : public DisplayTest {
  protected:
    LayerSorter* sorter = nullptr;
    gw::Renderer* renderer = nullptr;

    void Build(gw::Vec3 position, std::function<void(LayerSorter&)> configure = {}) {
        gw::GameObject& go = Load({1280, 720}, [position, configure](gw::GameObject& o) {
            o.transform().SetPosition(position);
            // The box is centred on the object with half extents 1, 2 and 0.5, so its edges lie at
            // known distances from the position.
            o.AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>{},
                                         gw::Bounds{{0, 0, 0}, {1, 2, 0.5f}});
            LayerSorter& s = o.AddComponent<LayerSorter>();
            // Settings are applied while the scene is being built, before the sorter starts. One
            // that sorts only at the start would miss anything set later.
            if (configure) configure(s);
        });
        sorter = go.GetComponent<LayerSorter>();
        renderer = go.GetComponent<gw::Renderer>();
    }
};

TEST_F(LayerSorterTest, OrderIsTruncatedTowardZero) {
    Build({0, 3.5f, 0});
    Frames(1);
    EXPECT_EQ(renderer->sortingOrder(), -1);  // 2 - 3.5 = -1.5
    struct Case {
        float coordinate;
        float precision;
        int offset;
        int order;
    };
    // The order is 2 - coordinate / precision + offset, with the fraction dropped. For 7, 2 and 1
    // that is 2 - 3.5 + 1 = -0.5, which becomes 0 and not -1. For -1, 0.5 and -3 it is 2 + 2 - 3 =
    // 1.
    for (const Case c : {Case{3.5f, 1, 0, -1}, Case{-3.5f, 1, 0, 5}, Case{0.9f, 1, 0, 1},
                         Case{7, 2, 1, 0}, Case{-1, 0.5f, -3, 1}}) {
        sorter->_precision = c.precision;
        sorter->_offset = c.offset;
        EXPECT_EQ(sorter->OrderFor(c.coordinate), c.order) << c.coordinate;
    }
    // No order is given when the division cannot produce one: a precision of 0, or 1e10 / 1e-30,
    // which is far beyond an int.
    sorter->_precision = 0;
    EXPECT_FALSE(sorter->OrderFor(1));
    sorter->_precision = 1e-30f;
    EXPECT_FALSE(sorter->OrderFor(1e10f));
}

TEST_F(LayerSorterTest, SortsOnTheChosenPointAndAxis) {
    struct Case {
        SortingOrigin origin;
        SortingAxis axis;
        int order;
    };
    // Object at (10, 4); renderer box half extents (1, 2): bottom y 2, top y 6, left x 9, right
    // x 11.
    for (const Case c : {Case{SortingOrigin::Pivot, SortingAxis::Y, -2},
                         Case{SortingOrigin::Bottom, SortingAxis::Y, 0},
                         Case{SortingOrigin::Top, SortingAxis::Y, -4},
                         Case{SortingOrigin::Left, SortingAxis::X, -7},
                         Case{SortingOrigin::Right, SortingAxis::X, -9},
                         Case{static_cast<SortingOrigin>(9), SortingAxis::X, -8}}) {
        sorter = nullptr;
        gw::Engine eng;
        gw::Renderer* r = nullptr;
        eng.scenes().Register("S", 0, [&](gw::Scene& s) {
            gw::GameObject& o = s.CreateObject("Obj");
            o.transform().SetPosition({10, 4, 0});
            r = &o.AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>{},
                                              gw::Bounds{{0, 0, 0}, {1, 2, 0.5f}});
            LayerSorter& ls = o.AddComponent<LayerSorter>();
            ls._sortingSelector = c.origin;
            ls._sortingAxis = c.axis;
        });
        eng.scenes().LoadNow("S");
        // Loading alone does not sort: the order is written in the first frame.
        eng.Tick(kDt);
        EXPECT_EQ(r->sortingOrder(), c.order) << static_cast<int>(c.origin);
    }
}

TEST_F(LayerSorterTest, RecomputesAtMostOncePerUpdateInterval) {
    Build({0, 0, 0});
    Frames(1);
    EXPECT_EQ(renderer->sortingOrder(), 2);
    // The new position calls for 2 - 1 = 1, so the 2 still read after three frames is the old
    // order held back by the interval.
    sorter->transform().SetPosition({0, 1, 0});
    Frames(3);  // 0.05 s: within the interval
    EXPECT_EQ(renderer->sortingOrder(), 2);
    Frames(4);  // past 0.1 s
    EXPECT_EQ(renderer->sortingOrder(), 1);
    // Paused: game time does not run, so neither does the sorter.
    e.time().timeScale = 0;
    sorter->transform().SetPosition({0, 5, 0});
    // 30 frames are 0.5 s of real time, five intervals. If the sorter ran on unscaled time the
    // order would now be 2 - 5 = -3.
    Frames(30);
    EXPECT_EQ(renderer->sortingOrder(), 1);
}

TEST_F(LayerSorterTest, RunOnlyOnceSortsAtStartThenSwitchesOff) {
    Build({0, -4, 0}, [](LayerSorter& s) { s._runOnlyOnce = true; });
    Frames(1);
    EXPECT_EQ(renderer->sortingOrder(), 6);
    // The sorter disables itself after the first sort, so it costs nothing in later frames.
    EXPECT_FALSE(sorter->enabled());
    sorter->transform().SetPosition({0, 4, 0});
    // 20 frames are longer than one interval, so a sorter still running would have moved the order
    // from 6 to -2.
    Frames(20);
    EXPECT_EQ(renderer->sortingOrder(), 6);
}

TEST_F(LayerSorterTest, ACanvasFollowsTheRenderersOrder) {
    gw::Engine eng;
    gw::Canvas* canvas = nullptr;
    gw::Renderer* r = nullptr;
    eng.scenes().Register("S", 0, [&](gw::Scene& s) {
        // The canvas sits on another object and is tied to the sorter only by the pointer set
        // below.
        canvas = &s.CreateObject("Label").AddComponent<gw::Canvas>();
        gw::GameObject& o = s.CreateObject("Obj");
        o.transform().SetPosition({0, -1.2f, 0});
        r = &o.AddComponent<gw::Renderer>();
        LayerSorter& ls = o.AddComponent<LayerSorter>();
        ls.isCanvas = true;
        ls.canvas = canvas;
    });
    eng.scenes().LoadNow("S");
    eng.Tick(kDt);
    // 2 + 1.2 = 3.2 is cut to 3, and the canvas gets the same whole number as the renderer, so the
    // two cannot drift apart by rounding.
    EXPECT_EQ(r->sortingOrder(), 3);
    EXPECT_EQ(canvas->sortingOrder(), 3);
}

TEST_F(LayerSorterTest, WithoutARendererItWarnsOnceAndSkips) {
    gw::LogCapture log;
    Load({1280, 720}, [](gw::GameObject& o) { o.AddComponent<LayerSorter>(); });
    // Half a second covers several update intervals, each of which finds no renderer, yet only one
    // warning may be logged.
    Frames(30);
    int warnings = 0;
    for (const std::string& line : log.Lines())
        if (line.find("LayerSorter") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(LayerMaskProccessTest, EveryRequestGetsAFreshInvertedCopy) {
    gw::Engine e;
    e.scenes().Register("S", 0, [](gw::Scene& s) {
        s.CreateObject("Canvas").AddComponent<gw::Canvas>();
        auto& img = s.CreateObject("Mask").AddComponent<LayerMaskProccess>();
        auto base = std::make_shared<gw::Material>("Frame", gw::Color{0, 0, 0, 0.5f});
        // A test value set on the base material, so that the copy's 6 can be told from the 3 that
        // must stay on the original.
        base->SetInt("_StencilComp", 3);
        img.SetMaterial(base);
    });
    e.scenes().LoadNow("S");
    const auto* img = e.Find("Mask")->GetComponent<LayerMaskProccess>();
    const gw::MaterialRef a = img->materialForRendering();
    const gw::MaterialRef b = img->materialForRendering();
    ASSERT_TRUE(a && b);
    // Pointers are compared here: two requests give two objects, and neither is the image's own
    // material. A caller can change its copy without affecting the others.
    EXPECT_NE(a, b);
    EXPECT_NE(a, img->material());
    EXPECT_EQ(a->GetInt("_StencilComp"), 6);
    // The name and colour are carried over, so the copy differs in its stencil test and not in its
    // look.
    EXPECT_EQ(a->name(), "Frame");
    EXPECT_FLOAT_EQ(a->color().a, 0.5f);
    // The image's own material keeps its test.
    EXPECT_EQ(img->material()->GetInt("_StencilComp"), 3);

    // A plain image (no material of its own) gets an inverted plain material.
    gw::Engine e2;
    e2.scenes().Register(
        "S", 0, [](gw::Scene& s) { s.CreateObject("Mask").AddComponent<LayerMaskProccess>(); });
    e2.scenes().LoadNow("S");
    const gw::MaterialRef c =
        e2.Find("Mask")->GetComponent<LayerMaskProccess>()->materialForRendering();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetInt("_StencilComp"), 6);
}

TEST(HelperTest, FindAllChildIsDepthFirstParentBeforeChildren) {
    gw::Engine e;
    e.scenes().Register("S", 0, [](gw::Scene& s) {
        gw::GameObject& root = s.CreateObject("R");
        gw::GameObject& a = root.CreateChild("A");
        a.CreateChild("A1");
        a.CreateChild("A2").CreateChild("A2x");
        root.CreateChild("B");
    });
    e.scenes().LoadNow("S");
    std::vector<gw::GameObject*> list;
    // The starting object itself comes first in the list, followed by each branch to its full
    // depth before the next sibling.
    Helper::FindAllChild(&e.Find("R")->transform(), list);
    std::vector<std::string> names;
    for (const gw::GameObject* go : list) names.push_back(go->name());
    EXPECT_EQ(names, (std::vector<std::string>{"R", "A", "A1", "A2", "A2x", "B"}));
    // A null start adds nothing and does not clear the list: results are appended, so the six
    // entries remain.
    Helper::FindAllChild(nullptr, list);
    EXPECT_EQ(list.size(), 6u);
}

TEST(HelperTest, ImageSizeFollowsTheSpritesProportions) {
    gw::Engine e;
    e.scenes().Register("S", 0, [](gw::Scene& s) {
        s.CreateObject("Canvas").AddComponent<gw::Canvas>();
        s.CreateObject("Img").AddComponent<gw::Image>();
    });
    e.scenes().LoadNow("S");
    auto* img = e.Find("Img")->GetComponent<gw::Image>();
    auto* rt = e.Find("Img")->GetComponent<gw::RectTransform>();
    rt->SetSizeDelta({10, 10});
    Helper::SetSizeFollowWidth(img, 200);  // no sprite: nothing
    EXPECT_EQ(rt->sizeDelta(), gw::Vec2(10, 10));
    img->SetSprite("card", {40, 20});
    Helper::SetSizeFollowWidth(img, 200);
    // The height follows from the sprite's 40 x 20: 200 x 20 / 40 = 100. Fitting to a height of 50
    // works the other way, 50 x 40 / 20 = 100.
    EXPECT_EQ(rt->sizeDelta(), gw::Vec2(200, 100));
    Helper::SetSizeFollowHeight(img, 50);
    EXPECT_EQ(rt->sizeDelta(), gw::Vec2(100, 50));
    img->SetSprite("broken", {0, 0});  // a sprite of no size would divide by zero
    Helper::SetSizeFollowHeight(img, 80);
    EXPECT_EQ(rt->sizeDelta(), gw::Vec2(100, 50));
}

TEST(HelperTest, AnglesAndShowHide) {
    // Angles are in degrees, counted from the positive x axis toward positive y.
    EXPECT_FLOAT_EQ(Helper::Angle(gw::Vec2{0, 1}), 90);
    EXPECT_FLOAT_EQ(Helper::Angle(gw::Vec2{-1, 0}), 180);
    gw::Engine e;
    e.scenes().Register("S", 0, [](gw::Scene& s) {
        s.CreateObject("A").transform().SetPosition({3, 4, 9});
        s.CreateObject("B").transform().SetPosition({3, 4, 9});
        gw::GameObject& c = s.CreateObject("C");
        c.transform().SetPosition({4, 5, -2});
        c.AddComponent<gw::Renderer>();
    });
    e.scenes().LoadNow("S");
    gw::Transform* a = &e.Find("A")->transform();
    gw::Transform* b = &e.Find("B")->transform();
    gw::Transform* c = &e.Find("C")->transform();
    // The two objects share a position, so there is no direction between them, and the result must
    // be 0 and not NaN.
    EXPECT_FLOAT_EQ(Helper::Angle(a, b), 0);
    // From A to C: (1, 1, -11) normalised; the x and y of the unit vector give 45 degrees.
    EXPECT_NEAR(Helper::Angle(c, a), 45, 1e-4);
    // Hide is given a transform and Show an object. Both switch the active state of the object
    // itself.
    Helper::Hide(c);
    EXPECT_FALSE(c->gameObject().activeSelf());
    Helper::Show(&c->gameObject());
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_EQ(Helper::Cast<gw::Renderer>(c), c->gameObject().GetComponent<gw::Renderer>());
    EXPECT_NE(Helper::Cast<gw::Renderer>(c), nullptr);
    // A has no renderer, so the lookup gives null. Callers have to test the result before using
    // it.
    EXPECT_EQ(Helper::Cast<gw::Renderer>(a), nullptr);
}

// A small family for the clone tests. Clone returns the base type, so the list helper has to
// convert each copy back to the type it was asked for.
struct Shape {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
};
struct Square : Shape {
    int side = 0;
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<Square>(*this); }
};
struct Odd : Shape {
    // Clones into something that is not an Odd.
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<Square>(); }
};

TEST(HelperTest, CloneCopiesInOrderAndRefusesAForeignClone) {
    EXPECT_EQ(Helper::Clone(std::vector<int>{3, 1, 2}), (std::vector<int>{3, 1, 2}));
    std::vector<std::unique_ptr<Shape>> squares;
    for (int side : {4, 9}) {
        auto s = std::make_unique<Square>();
        s->side = side;
        squares.push_back(std::move(s));
    }
    // The order and the values of the list are kept, but each element is a new object, so changing
    // a copy leaves its source alone.
    const auto copies = Helper::Clone<Square>(squares);
    ASSERT_TRUE(copies);
    ASSERT_EQ(copies->size(), 2u);
    EXPECT_EQ((*copies)[1]->side, 9);
    EXPECT_NE((*copies)[0].get(), squares[0].get());

    std::vector<std::unique_ptr<Shape>> odd;
    odd.push_back(std::make_unique<Odd>());
    gw::LogCapture log;
    // Odd clones into a Square, which cannot be converted back. The whole result is refused and
    // logged, so no list with a gap in it is returned.
    EXPECT_FALSE(Helper::Clone<Odd>(odd));
    EXPECT_TRUE(log.Contains("not of the list's type"));
}

TEST(ReadOnlyDictionaryTest, ReadsPassThroughAndChangesAreRefused) {
    std::map<std::string, int> table{{"a", 1}, {"b", 2}};
    // The view refers to the table without copying it, so the table has to outlive the view.
    ReadOnlyDictionary<std::string, int, std::map<std::string, int>> view(table);
    EXPECT_TRUE(view.IsReadOnly());
    EXPECT_TRUE(view.ContainsKey("a"));
    int v = 0;
    EXPECT_TRUE(view.TryGetValue("b", v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(view.TryGetValue("z", v));
    // An absent key gives null from Get and false from TryGetValue, and a lookup does not insert
    // it as the map's own index operator would.
    EXPECT_EQ(view.Get("z"), nullptr);
    // Contains compares the pair, so the right key with the wrong value is not a match.
    EXPECT_TRUE(view.Contains({"a", 1}));
    EXPECT_FALSE(view.Contains({"a", 2}));
    EXPECT_EQ(view.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(view.Values(), (std::vector<int>{1, 2}));
    std::vector<std::pair<std::string, int>> out(3);
    // Two entries starting at index 1 exactly fill the three places. Starting at 2 would need a
    // fourth, so that copy is refused.
    EXPECT_TRUE(view.CopyTo(out, 1));
    EXPECT_EQ(out[2], (std::pair<std::string, int>{"b", 2}));
    EXPECT_FALSE(view.CopyTo(out, 2));

    table["c"] = 3;  // the view shows later changes of the wrapped dictionary
    EXPECT_EQ(view.Count(), 3u);

    gw::LogCapture log;
    EXPECT_FALSE(view.Clear());
    EXPECT_FALSE(view.Add("d", 4));
    EXPECT_FALSE(view.Add({"d", 4}));
    EXPECT_FALSE(view.Remove("a"));
    EXPECT_FALSE(view.Remove(std::pair<std::string, int>{"a", 1}));
    EXPECT_FALSE(view.Set("a", 9));
    // c is there because it was added to the table directly. The d that was sent through the view
    // is not, and a still has its 1.
    EXPECT_EQ(table, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));
    int refusals = 0;
    for (const std::string& line : log.Lines())
        if (line.find("This dictionary is read-only") != std::string::npos) ++refusals;
    // One line for each of the six refused calls above, both forms of Add and Remove included.
    EXPECT_EQ(refusals, 6);
}

}  // namespace
