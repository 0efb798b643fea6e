// The desktop renderer drawn for real (a virtual display, Mesa's software rasteriser): a scene
// of known shapes and UI elements, and the pixels checked where the engine says things are.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "ScreenshotCheck.h"
#include "desktop/DesktopApp.h"
#include "desktop/FrameSnapshot.h"
#include "desktop/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilterEffect.h"
#include "engine/render/MeshShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Game.h"

namespace gw {
namespace {

using desktop::RgbaImage;

// World positions that BuildScene places shapes at and the tests project back to pixels. Both
// sides read them from here, so moving a shape moves the pixel sampled for it.
struct Marks {
    Vec3 item{0, 0.5f, 0};
    Vec3 enemy{-3, 1, 0};
    Vec3 player{3, 1, 0};
    Vec3 hiddenDoor{0, 3, 4};
    Vec3 trigger{5, 2, 5};
};

// Scale comes last with a default of one, and the new object is returned so that the caller can go
// on changing it, as the door does when it is switched off.
GameObject& Shape(Scene& s, const char* name, ShapeKind kind, ShapeRole role, Vec3 at,
                  Vec3 scale = {1, 1, 1}) {
    GameObject& o = s.CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    o.AddComponent<MeshShape>(kind, role);
    return o;
}

void BuildScene(Scene& s) {
    const Marks m;
    Shape(s, "Floor", ShapeKind::Plane, ShapeRole::Floor, {0, 0, 0}, {2, 1, 2});
    Shape(s, "Item", ShapeKind::Box, ShapeRole::Item, m.item);
    Shape(s, "Enemy", ShapeKind::Sphere, ShapeRole::Enemy, m.enemy, {1.5f, 1.5f, 1.5f});
    Shape(s, "Player", ShapeKind::Capsule, ShapeRole::Player, m.player);
    Shape(s, "Column", ShapeKind::Cylinder, ShapeRole::Wall, {-5, 1, 6});
    // Built like the rest and then deactivated: the picture must not show its blue at this spot.
    Shape(s, "Door", ShapeKind::Box, ShapeRole::Door, m.hiddenDoor, {2, 2, 0.5f}).SetActive(false);
    Shape(s, "Trigger", ShapeKind::Box, ShapeRole::Trigger, m.trigger, {2, 2, 2});

    GameObject& canvasObj = s.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    canvasObj.AddComponent<CanvasScaler>();
    // Both anchors sit on one point, so the size delta is the element's whole size, and the zero
    // pivot makes the position that of its lower left corner, measured from the anchor. At 1280 x
    // 720 the bar, anchored at the lower right with x -420 and width 400, spans x 860 to 1260.
    const auto element = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) -> GameObject& {
        GameObject& o = s.CreateObject(name, &canvasObj.transform());
        RectTransform& rt = RectTransform::Ensure(o);
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    };
    element("Panel", {0, 0}, {20, 20}, {200, 100})
        .AddComponent<Image>()
        .SetColor({0.8f, 0.1f, 0.1f, 1});
    auto& bar = element("Bar", {1, 0}, {-420, 20}, {400, 40}).AddComponent<Image>();
    bar.SetColor({0.1f, 0.7f, 0.2f, 1});
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    // Half of 400 is 200, so the colour should cover x 860 to 1060 and leave the rest of the
    // rectangle unpainted.
    bar.SetFillAmount(0.5f);
    auto& label = element("Label", {0, 1}, {20, -100}, {600, 80}).AddComponent<Text>();
    // Cyrillic and accented Vietnamese letters take the text beyond ASCII. The test counts white
    // pixels only, so it cannot tell which letters were drawn.
    label.SetText("Привет, Tiếng Việt");
    label.SetFontSize(40);
    label.SetColor({1, 1, 1, 1});
}

// The same room seen through a main camera wearing the night-vision look.
void BuildNightScene(Scene& s) {
    BuildScene(s);
    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // The default view point is also the one Project uses, so the marks keep their screen
    // positions in the night picture.
    const desktop::ViewPoint v;
    cam.transform().SetPositionAndRotation(v.position, v.rotation);
    cam.AddComponent<Camera>();
    cam.AddComponent<CameraFilterEffect>(CameraFilterLook::NightVision);
}

class RendererScreenshot : public ::testing::Test {
  protected:
    // Renders the test scene at 1280 x 720 and reads the picture back.
    RgbaImage Shoot(const std::string& name, bool triggers, bool night = false) {
        Game game;
        // Registered before the app opens, since the start scene is looked up by this name.
        game.engine().scenes().Register("RendererTest", 90, night ? BuildNightScene : BuildScene);
        desktop::DesktopOptions o;
        o.assetsDir = GW_ASSETS_DIR;
        o.screenshot = shots::ShotPath(name);
        o.screenshotAt = 0.1;
        o.startScene = "RendererTest";
        o.showTriggers = triggers;
        desktop::DesktopApp app(game, o);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // A failure is recorded and the run goes on to the return.
        EXPECT_TRUE(app.Open());
        EXPECT_EQ(app.RunScreenshot(), 0);
        auto image = desktop::ReadPng(*o.screenshot);
        EXPECT_TRUE(image.has_value());
        return image.value_or(RgbaImage{});
    }

    // Where a world point lands on the screen under the renderer's default view.
    static Vec2 Project(const Vec3& p) {
        // The aspect ratio has to match the size of the picture, or the projected points drift
        // sideways from the shapes.
        const glm::mat4 vp =
            desktop::SceneRenderer::ViewProjection(desktop::ViewPoint{}, 1280.0f / 720.0f);
        const Vec4 c = vp * Vec4{p, 1};
        // Dividing by w gives -1 to 1 across the screen, which is then mapped to pixels with y
        // counted upwards, as PixelAt expects. An x of 0.5 after the division gives 0.75 * 1280 =
        // 960.
        return {(c.x / c.w * 0.5f + 0.5f) * 1280, (c.y / c.w * 0.5f + 0.5f) * 720};
    }
};

// Compares channels with each other instead of with a fixed colour, so lighting may darken a shape
// without failing the check. Yellow also needs a minimum of red and green: (0.8, 0.6, 0.2) passes,
// (0.4, 0.35, 0.1) does not.
bool Dominant(const Color& c, char channel) {
    switch (channel) {
        case 'r':
            return c.r > c.g + 0.15f && c.r > c.b + 0.15f;
        case 'g':
            return c.g > c.r + 0.1f && c.g > c.b + 0.1f;
        case 'b':
            return c.b > c.r + 0.15f && c.b > c.g + 0.05f;
        case 'y':
            return c.r > 0.45f && c.g > 0.3f && c.b < c.g - 0.15f;
    }
    // An unknown letter matches nothing, so a mistyped one would make an EXPECT_FALSE pass
    // unnoticed.
    return false;
}

TEST_F(RendererScreenshot, ShapesAndHudLandWhereTheEngineSays) {
    const RgbaImage img = Shoot("renderer.png", false);
    // The pixel positions below hold for this size only, so the test stops here on any other.
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_GT(shots::DistinctColours(img), 20) << "the picture is blank";

    const Marks m;
    EXPECT_TRUE(Dominant(shots::PixelAt(img, Project(m.item)), 'y')) << "item box";
    EXPECT_TRUE(Dominant(shots::PixelAt(img, Project(m.enemy)), 'r')) << "enemy sphere";
    EXPECT_TRUE(Dominant(shots::PixelAt(img, Project(m.player)), 'g')) << "player capsule";
    EXPECT_FALSE(Dominant(shots::PixelAt(img, Project(m.hiddenDoor)), 'b'))
        << "inactive door drawn";
    const Color atTrigger = shots::PixelAt(img, Project(m.trigger));
    EXPECT_FALSE(atTrigger.b > 0.6f && atTrigger.g > 0.6f)
        << "trigger drawn without the debug view";

    // The HUD: the panel's colour inside its rectangle, the bar filled halfway from the left.
    EXPECT_TRUE(shots::Near(shots::PixelAt(img, {120, 70}), {0.8f, 0.1f, 0.1f, 1}, 0.03f));
    // Outside the panel, which begins at (20, 20). The wider tolerance makes this check stricter,
    // since even a roughly similar colour fails it.
    EXPECT_FALSE(shots::Near(shots::PixelAt(img, {10, 10}), {0.8f, 0.1f, 0.1f, 1}, 0.1f));
    EXPECT_TRUE(
        shots::Near(shots::PixelAt(img, {1280 - 420 + 50, 40}), {0.1f, 0.7f, 0.2f, 1}, 0.03f));
    // x 1210 lies in the empty half of the bar, while 910 above lies in the filled one.
    EXPECT_FALSE(
        shots::Near(shots::PixelAt(img, {1280 - 420 + 350, 40}), {0.1f, 0.7f, 0.2f, 1}, 0.1f));

    // The label: white glyph pixels inside its rectangle, none just outside it.
    int white = 0;
    // The label hangs from the top left corner: 100 below the top and 80 high, so y 620 to 700.
    for (int y = 720 - 100; y < 720 - 20; ++y)
        for (int x = 20; x < 620; ++x)
            if (shots::Near(shots::PixelAt(img, {x + 0.5f, y + 0.5f}), {1, 1, 1, 1}, 0.1f)) ++white;
    EXPECT_GT(white, 300) << "no text drawn";
}

TEST_F(RendererScreenshot, DebugViewShowsTriggers) {
    const RgbaImage img = Shoot("renderer-triggers.png", true);
    const Color c = shots::PixelAt(img, Project(Marks{}.trigger));
    // Compared with red only, as the volume's colour is strong in both green and blue.
    EXPECT_TRUE(c.g > c.r + 0.1f && c.b > c.r + 0.1f) << "trigger volume not shown";
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST_F(RendererScreenshot, NightVisionTurnsTheWorldGreenButNotTheHud) {
    const RgbaImage img = Shoot("renderer-night.png", false, true);
    // The red enemy reads as green through the look; the HUD panel over it keeps its colour.
    const Color enemy = shots::PixelAt(img, Project(Marks{}.enemy));
    EXPECT_TRUE(enemy.g > enemy.r + 0.1f && enemy.g > enemy.b + 0.1f);
    // The same tight tolerance as in the plain picture, so a look that tinted the HUD even
    // slightly would fail here.
    EXPECT_TRUE(shots::Near(shots::PixelAt(img, {120, 70}), {0.8f, 0.1f, 0.1f, 1}, 0.03f));
}

}  // namespace
}  // namespace gw
