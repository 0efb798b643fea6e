/*
 * Checks the state that rendering components hold: shared materials, world bounds, blend shape
 * weights, light intensity and per-scene ambient light. Each test registers a scene whose builder
 * creates the objects and stores raw pointers to their components. LoadNow runs that builder, so
 * the pointers are null until it returns. Nothing is drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace gw;

TEST(RenderState, SharedMaterialsChangeForEveryRenderer) {
    Engine e;
    auto metal = std::make_shared<Material>("Metal");
    Renderer* r1 = nullptr;
    Renderer* r2 = nullptr;
    e.scenes().Register("S", 0, [&](Scene& s) {
        // The second slot is deliberately empty; it is filled through SetMaterial further down.
        r1 = &s.CreateObject("a").AddComponent<Renderer>(std::vector<MaterialRef>{metal, nullptr});
        r2 = &s.CreateObject("b").AddComponent<MeshRenderer>(std::vector<MaterialRef>{metal});
    });
    e.scenes().LoadNow("S");
    r1->material()->SetFloat("_Metallic", 1.0f);
    // Both renderers hold the same Material object, so a value written through one is read through
    // the other.
    EXPECT_EQ(r2->material()->GetFloat("_Metallic"), 1.0f);
    // An index past the two slots gives null rather than failing.
    EXPECT_EQ(r1->GetMaterial(5), nullptr);
    r1->SetMaterial(1, std::make_shared<Material>("Used"));
    EXPECT_EQ(r1->GetMaterial(1)->name(), "Used");
    // This property was not set on the material, so the fallback passed by the caller comes back.
    EXPECT_EQ(metal->GetFloat("_Glossiness", 0.25f), 0.25f);
}

TEST(RenderState, WorldBoundsFollowTheTransform) {
    Engine e;
    Renderer* r = nullptr;
    e.scenes().Register("S", 0, [&](Scene& s) {
        r = &s.CreateObject("box").AddComponent<Renderer>(std::vector<MaterialRef>{},
                                                          Bounds{Vec3{0, 0, 0}, Vec3{1, 2, 3}});
    });
    e.scenes().LoadNow("S");
    r->transform().SetPosition(Vec3{10, 0, 0});
    r->transform().SetEulerAngles(Vec3{0, 90, 0});
    // The bounds are worked out from the current transform. Extents (1, 2, 3) turned 90 degrees
    // about y become (3, 2, 1) around the new centre.
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);  // z and x swap under a quarter turn
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
    // The turned box spans x 7 to 13, y -2 to 2 and z -1 to 1. Unturned, x would end at 11 and the
    // point would lie outside.
    EXPECT_TRUE(b.Contains(Vec3{12.5f, 1.5f, 0.5f}));
}

TEST(RenderState, BlendShapesAndLightsAreChecked) {
    Engine e;
    SkinnedMeshRenderer* mesh = nullptr;
    Light* light = nullptr;
    e.scenes().Register("S", 0, [&](Scene& s) {
        mesh = &s.CreateObject("fence").AddComponent<SkinnedMeshRenderer>(1);
        light = &s.CreateObject("lamp").AddComponent<Light>(LightType::Spot, 2.0f);
    });
    e.scenes().LoadNow("S");
    mesh->SetBlendShapeWeight(0, 40.0f);
    // The mesh has one blend shape, so index 3 is out of range: the write is dropped and the read
    // below gives 0.
    mesh->SetBlendShapeWeight(3, 10.0f);
    EXPECT_EQ(mesh->GetBlendShapeWeight(0), 40.0f);
    EXPECT_EQ(mesh->GetBlendShapeWeight(3), 0.0f);
    light->SetIntensity(-1.0f);
    // A negative intensity is clamped to 0.
    EXPECT_EQ(light->intensity(), 0.0f);
    light->SetEnabled(false);
    EXPECT_FALSE(light->isActiveAndEnabled());
}

TEST(RenderState, AmbientLightingBelongsToTheLoadedScene) {
    Engine e;
    e.scenes().Register("A", 0, [](Scene&) {});
    e.scenes().Register("B", 1, [](Scene&) {});
    e.scenes().LoadNow("A");
    auto& rs = e.ModuleOrCreate<RenderSettings>();
    rs.SetFlat(Color{1, 0, 0, 1});
    EXPECT_EQ(rs.ambientMode, AmbientMode::Flat);
    e.scenes().LoadNow("B");
    // The settings object outlives the change of scene, so the same reference is read again.
    // Loading B put it back to its defaults instead of keeping A's flat red.
    EXPECT_EQ(rs.ambientMode, AmbientMode::Skybox);
    EXPECT_EQ(rs.ambientLight, RenderSettings::kDefaultSky);
}
