/*
 * Builds small scenes in a real Engine and checks the FrameSnapshot that GatherFrame makes of
 * them: shapes with their world matrices and colours, lights, ambient, camera view, filter and
 * outlines. Each scene is registered as a builder and built by LoadNow, so pointers taken inside a
 * builder are usable only after that call. A snapshot holds the state of its moment; tests that
 * switch something off gather again to see the effect. Indexed checks rely on shapes coming out in
 * the order their objects were created.
 */
#include "desktop/SceneGather.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilterEffect.h"
#include "engine/render/Light.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace gw::desktop {
namespace {

// Mixes two shapes that should be drawn with three that should not: one under an inactive parent,
// one whose component is disabled and one with the trigger role.
class SceneGatherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().Register("S", 0, [](Scene& s) {
            GameObject& parent = s.CreateObject("Parent");
            parent.transform().SetPosition({10, 0, 0});
            parent.transform().SetLocalScale({2, 2, 2});
            GameObject& child = s.CreateObject("Child", &parent.transform());
            child.transform().SetLocalPosition({1, 0, 0});
            child.AddComponent<MeshShape>(ShapeKind::Sphere, ShapeRole::Item);

            GameObject& hidden = s.CreateObject("Hidden");
            // Inside is never switched off itself; it must drop out because its parent is
            // inactive.
            s.CreateObject("Inside", &hidden.transform()).AddComponent<MeshShape>();
            hidden.SetActive(false);

            s.CreateObject("Off").AddComponent<MeshShape>().SetEnabled(false);
            s.CreateObject("Trigger").AddComponent<MeshShape>(ShapeKind::Box, ShapeRole::Trigger);
            auto& painted = s.CreateObject("Painted").AddComponent<MeshShape>();
            painted.SetColor(Color{0.1f, 0.2f, 0.3f, 1});
        });
        engine.scenes().LoadNow("S");
    }
    Engine engine;
};

TEST_F(SceneGatherTest, DrawsActiveEnabledShapesFromTheirWorldTransform) {
    const FrameSnapshot f = GatherFrame(engine, {});
    ASSERT_EQ(f.shapes.size(), 2u);  // the child and the painted box
    const ShapeDraw& child = f.shapes[0];
    EXPECT_EQ(child.kind, ShapeKind::Sphere);
    EXPECT_EQ(child.color, MeshShape::RoleColor(ShapeRole::Item));
    // World position 10 + 2 * 1 on x, scale 2.
    EXPECT_FLOAT_EQ(child.model[3][0], 12);
    // glm matrices are indexed by column: column 3 holds the translation and, with no rotation
    // here, the diagonal holds the scale.
    EXPECT_FLOAT_EQ(child.model[0][0], 2);
    EXPECT_EQ(f.shapes[1].color, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(SceneGatherTest, TriggersOnlyInTheDebugView) {
    const FrameSnapshot f = GatherFrame(engine, {.showTriggers = true});
    ASSERT_EQ(f.shapes.size(), 3u);
    // The trigger box was created between the child and the painted box, so it sits at index 1.
    EXPECT_LT(f.shapes[1].color.a, 1);  // translucent
}

TEST(SceneGatherLights, DefaultSunOnlyWithoutAnyLight) {
    Engine engine;
    Light* sun = nullptr;
    Light* lamp = nullptr;
    GameObject* shelf = nullptr;
    engine.scenes().Register("S", 0, [&](Scene& s) {
        GameObject& a = s.CreateObject("Sun");
        a.transform().SetEulerAngles({90, 0, 0});
        sun = &a.AddComponent<Light>(LightType::Directional, 0.5f, Color{1, 0, 0, 1});
        GameObject& b = s.CreateObject("Lamp");
        b.transform().SetPosition({1, 2, 3});
        lamp = &b.AddComponent<Light>(LightType::Point, 2.0f);
        GameObject& c = s.CreateObject("Shelf");
        c.AddComponent<MeshShape>();
        // The shape has no colour of its own set; the renderer's material supplies it.
        c.AddComponent<Renderer>(std::vector<MaterialRef>{
            std::make_shared<Material>("Wood", Color{0.4f, 0.2f, 0.1f, 1})});
        shelf = &c;
    });
    engine.scenes().LoadNow("S");

    FrameSnapshot f = GatherFrame(engine, {});
    EXPECT_FLOAT_EQ(f.lights.sunIntensity, 0.5f);
    EXPECT_NEAR(f.lights.sunDirection.y, -1, 1e-4f);  // pitched 90 degrees: straight down
    ASSERT_EQ(f.lights.points.size(), 1u);
    EXPECT_FLOAT_EQ(f.lights.points[0].intensity, 2);
    ASSERT_EQ(f.shapes.size(), 1u);
    EXPECT_EQ(f.shapes[0].color, (Color{0.4f, 0.2f, 0.1f, 1}));  // the material's colour

    // Lights switched off leave the room dark rather than falling back to the default sun.
    sun->SetEnabled(false);
    // The sun goes out through its component, the lamp through its object; either way must remove
    // the light.
    lamp->gameObject().SetActive(false);
    f = GatherFrame(engine, {});
    EXPECT_FLOAT_EQ(f.lights.sunIntensity, 0);
    EXPECT_TRUE(f.lights.points.empty());

    // A renderer switched off hides its shape.
    shelf->GetComponent<Renderer>()->SetEnabled(false);
    EXPECT_TRUE(GatherFrame(engine, {}).shapes.empty());
}

TEST(SceneGatherView, TheMainCameraItsLookAndHighlights) {
    Engine engine;
    CameraFilterEffect* look = nullptr;
    OutlineHighlight* outline = nullptr;
    engine.scenes().Register("S", 0, [&](Scene& s) {
        GameObject& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({1, 2, 3});
        cam.AddComponent<Camera>().fieldOfView = 40;
        look = &cam.AddComponent<CameraFilterEffect>(CameraFilterLook::OldTelevision);
        look->intensity = 0.5f;
        GameObject& door = s.CreateObject("Door");
        // The outline sits on the door, which has no shape of its own, so it has to reach the
        // panel below it in the hierarchy.
        outline = &door.AddComponent<OutlineHighlight>();
        outline->innerGlow = 3;  // an animation overshooting: clamped
        s.CreateObject("Panel", &door.transform()).AddComponent<MeshShape>();
        s.CreateObject("Wall").AddComponent<MeshShape>();
    });
    engine.scenes().LoadNow("S");
    FrameSnapshot f = GatherFrame(engine, {});
    EXPECT_EQ(f.view.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(f.view.fieldOfView, 40);
    EXPECT_EQ(f.filter, FilterLook::OldTelevision);
    EXPECT_FLOAT_EQ(f.filterIntensity, 0.5f);
    ASSERT_EQ(f.shapes.size(), 2u);
    EXPECT_GT(f.shapes[0].outlineWidth, 0);  // the door's child panel
    EXPECT_FLOAT_EQ(f.shapes[0].glow, 1);
    // The wall lies outside the door's hierarchy, so the outline must not spill over to it.
    EXPECT_EQ(f.shapes[1].outlineWidth, 0);

    look->SetEnabled(false);
    // The component stays enabled; only its highlighted flag is cleared, and that alone must drop
    // the outline width to 0.
    outline->SetHighlighted(false);
    f = GatherFrame(engine, {});
    EXPECT_EQ(f.filter, FilterLook::None);
    EXPECT_EQ(f.shapes[0].outlineWidth, 0);
}

TEST(SceneGatherDebug, TriggerCollidersAndTheAmbient) {
    Engine engine;
    engine.scenes().Register("S", 0, [&](Scene& s) {
        GameObject& zone = s.CreateObject("GameOver1");
        zone.transform().SetPosition({0, 1, 0});
        zone.transform().SetLocalScale({2, 2, 2});
        // The first vector is the box's size, the second its centre, both in local units, so the
        // zone's scale of 2 applies to both.
        BoxCollider& box = zone.AddComponent<BoxCollider>(Vec3{1, 2, 3}, Vec3{0, 0.5f, 0});
        box.SetIsTrigger(true);
        s.CreateObject("Wall").AddComponent<BoxCollider>();  // solid: never drawn as a volume
        engine.ModuleOrCreate<RenderSettings>().SetFlat(Color{0.5f, 0.4f, 0.3f, 1});
    });
    engine.scenes().LoadNow("S");
    // Neither object has a MeshShape, so a plain gather finds nothing to draw.
    EXPECT_TRUE(GatherFrame(engine, {}).shapes.empty());
    const FrameSnapshot f = GatherFrame(engine, {.showTriggers = true});
    ASSERT_EQ(f.shapes.size(), 1u);
    EXPECT_FLOAT_EQ(f.shapes[0].model[0][0], 2);  // size 1 times scale 2
    EXPECT_FLOAT_EQ(f.shapes[0].model[2][2], 6);  // size 3 times scale 2
    EXPECT_FLOAT_EQ(f.shapes[0].model[3][1], 2);  // centre 0.5 times scale 2, above y 1
    // A flat ambient shows as gradient off, with its single colour in the sky field.
    EXPECT_FALSE(f.lights.ambient.gradient);
    EXPECT_EQ(f.lights.ambient.sky, (Color{0.5f, 0.4f, 0.3f, 1}));
}

TEST(MeshShapeColours, EveryRoleHasItsOwnColour) {
    const ShapeRole roles[] = {ShapeRole::Item,   ShapeRole::Door,      ShapeRole::Enemy,
                               ShapeRole::Player, ShapeRole::Mechanism, ShapeRole::Floor};
    for (ShapeRole a : roles) {
        for (ShapeRole b : roles) {
            // Each of the six roles is compared with the other five, so a pair is seen twice, once
            // in each order; Trigger is not in the list.
            if (a != b) {
                EXPECT_NE(MeshShape::RoleColor(a), MeshShape::RoleColor(b));
            }
        }
    }
}

}  // namespace
}  // namespace gw::desktop
