#include "desktop/SceneGather.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace gw::desktop {
namespace {

class SceneGatherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().Register("S", 0, [this](Scene& s) {
            GameObject& parent = s.CreateObject("Parent");
            parent.transform().SetPosition({10, 0, 0});
            parent.transform().SetLocalScale({2, 2, 2});
            GameObject& child = s.CreateObject("Child", &parent.transform());
            child.transform().SetLocalPosition({1, 0, 0});
            child.AddComponent<MeshShape>(ShapeKind::Sphere, ShapeRole::Item);

            GameObject& hidden = s.CreateObject("Hidden");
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
    EXPECT_FLOAT_EQ(child.model[0][0], 2);
    EXPECT_EQ(f.shapes[1].color, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(SceneGatherTest, TriggersOnlyInTheDebugView) {
    const FrameSnapshot f = GatherFrame(engine, {.showTriggers = true});
    ASSERT_EQ(f.shapes.size(), 3u);
    EXPECT_LT(f.shapes[1].color.a, 1);  // translucent
}

TEST(MeshShapeColours, EveryRoleHasItsOwnColour) {
    const ShapeRole roles[] = {ShapeRole::Item,   ShapeRole::Door,      ShapeRole::Enemy,
                               ShapeRole::Player, ShapeRole::Mechanism, ShapeRole::Floor};
    for (ShapeRole a : roles) {
        for (ShapeRole b : roles) {
            if (a != b) {
                EXPECT_NE(MeshShape::RoleColor(a), MeshShape::RoleColor(b));
            }
        }
    }
}

}  // namespace
}  // namespace gw::desktop
