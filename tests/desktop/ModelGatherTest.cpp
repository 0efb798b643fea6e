// Objects a rule gives a model are drawn as the model's parts inside the object's box; the others
// as their plain shape, as without any library.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "desktop/ModelLibrary.h"
#include "desktop/SceneGather.h"
#include "engine/core/Engine.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/Renderer.h"
#include "mechanisms/Items.h"

namespace gw::desktop {
namespace {

using nlohmann::json;

ModelLibrary TestLibrary() {
    const json palette = json::parse(R"({
      "colours": {"brass": "#ff8000", "steel": "#336699", "ink": "#000000"},
      "ramps": {"card": ["#ff0000", "#0000ff"]}
    })");
    const std::map<std::string, json> models = {
        {"gun", json::parse(R"({"parts": [
            {"shape": "box", "at": [0.25, 0, 0], "size": [0.5, 1, 1], "colour": "brass"},
            {"shape": "cone", "at": [0, 0.5, 0], "colour": {"own": "steel", "slot": 1}}
         ]})")},
        {"button", json::parse(R"({"parts": [
            {"shape": "box", "colour": {"ramp": "card"}},
            {"shape": "digit", "colour": "ink", "emissive": true}
         ]})")},
        {"door", json::parse(R"({"turnToThinSide": true, "parts": [
            {"shape": "box", "at": [0, 0, 0.5], "colour": "steel"}
         ]})")},
    };
    const json rules = json::parse(R"({"rules": [
        {"item": "Sung", "model": "gun"},
        {"item": "Number", "model": "button", "number": "Number"},
        {"name": "Panel", "role": "door", "model": "door"},
        {"name": "Veil", "model": "gun"}
    ]})");
    return ModelLibrary::FromJson(palette, models, rules);
}

class ModelGather : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().Register("S", 0, [this](Scene& s) {
            GameObject& gun = s.CreateObject("Gun");
            gun.transform().SetPosition({1, 0, 0});
            gun.transform().SetLocalScale({2, 2, 2});
            gun.AddComponent<MeshShape>(ShapeKind::Box, ShapeRole::Item);
            gun.AddComponent<Items>(IdItem::Sung);
            lamp = std::make_shared<Material>("Lamp", Color{0.1f, 0.9f, 0.2f, 1});
            gun.AddComponent<Renderer>(std::vector<MaterialRef>{nullptr, lamp});
            highlight = &gun.AddComponent<OutlineHighlight>();
            highlight->SetHighlighted(false);

            GameObject& button = s.CreateObject("CallFloor7");
            button.AddComponent<MeshShape>(ShapeKind::Box, ShapeRole::Item);
            button.AddComponent<Items>(IdItem::Number).Number = 7;

            GameObject& door = s.CreateObject("Panel");
            door.transform().SetLocalScale({0.3f, 3, 3});
            door.AddComponent<MeshShape>(ShapeKind::Box, ShapeRole::Door);

            s.CreateObject("Crate").AddComponent<MeshShape>(ShapeKind::Sphere, ShapeRole::Item);
            s.CreateObject("Veil").AddComponent<MeshShape>(ShapeKind::Box, ShapeRole::Trigger);
        });
        engine.scenes().LoadNow("S");
    }
    Engine engine;
    ModelLibrary library = TestLibrary();
    MaterialRef lamp;
    OutlineHighlight* highlight = nullptr;
};

TEST_F(ModelGather, ModelsExpandIntoTheirPartsInsideTheObject) {
    const FrameSnapshot f = GatherFrame(engine, {.showTriggers = true, .models = &library});
    // The gun's 2 parts, the button's plate and the three segments of its 7, the door, the plain
    // crate; the trigger keeps its translucent box whatever its name.
    ASSERT_EQ(f.shapes.size(), 2u + 4u + 1u + 1u + 1u);
    const ShapeDraw& body = f.shapes[0];
    EXPECT_EQ(body.kind, ShapeKind::Box);
    // At 0.25 in the gun's space: 1 + 2 * 0.25 in the world, half the gun's width.
    EXPECT_FLOAT_EQ(body.model[3][0], 1.5f);
    EXPECT_FLOAT_EQ(body.model[0][0], 1.0f);
    EXPECT_EQ(body.color, (Color{1, 128 / 255.0f, 0, 1}));
    // The own colour is the renderer's material in the part's slot: the game's lamp.
    EXPECT_EQ(f.shapes[1].kind, ShapeKind::Cone);
    EXPECT_EQ(f.shapes[1].color, lamp->color());

    // The button's plate in its card ramp colour at its number (7: the second), then the digit.
    EXPECT_EQ(f.shapes[2].color, (Color{0, 0, 1, 1}));
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_TRUE(f.shapes[i].emissive);
        EXPECT_EQ(f.shapes[i].color, (Color{0, 0, 0, 1}));
    }
    // The door is thin across X: its model's front (+Z) turned onto X.
    EXPECT_NEAR(std::abs(f.shapes[6].model[3][0]), 0.15f, 1e-5f);
    EXPECT_NEAR(f.shapes[6].model[3][2], 0, 1e-5f);
    EXPECT_EQ(f.shapes[7].kind, ShapeKind::Sphere);
    EXPECT_EQ(f.shapes[7].color, MeshShape::RoleColor(ShapeRole::Item));
    EXPECT_LT(f.shapes[8].color.a, 1);

    // The game recolours the lamp: the part follows.
    lamp->SetColor({1, 0, 0, 1});
    EXPECT_EQ(GatherFrame(engine, {.models = &library}).shapes[1].color, (Color{1, 0, 0, 1}));
}

TEST_F(ModelGather, HighlightsOutlineEveryPart) {
    highlight->SetHighlighted(true);
    const FrameSnapshot f = GatherFrame(engine, {.models = &library});
    EXPECT_GT(f.shapes[0].outlineWidth, 0);
    EXPECT_GT(f.shapes[1].outlineWidth, 0);
    EXPECT_EQ(f.shapes[2].outlineWidth, 0);
}

TEST_F(ModelGather, WithoutALibraryEveryObjectIsItsPlainShape) {
    const FrameSnapshot f = GatherFrame(engine, {});
    ASSERT_EQ(f.shapes.size(), 4u);
    EXPECT_EQ(f.shapes[0].kind, ShapeKind::Box);
    EXPECT_EQ(f.shapes[0].model[3][0], 1);
}

}  // namespace
}  // namespace gw::desktop
