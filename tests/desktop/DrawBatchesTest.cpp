/*
 * Checks how a list of shapes becomes instanced draw runs. BuildDrawBatches drops shapes outside
 * the view, then writes the rest into one instance array that opaque and translucent runs point
 * into by first index and count. Opaque shapes are grouped so that few calls are needed, and
 * translucent ones are ordered by distance because blending depends on what was drawn before. The
 * tests also cover the data stored per instance and the choice of the shader with lamps.
 */
#include "desktop/DrawBatches.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/SceneRenderer.h"

namespace gw::desktop {
namespace {

// The scale is applied before the move, so a shape grows about its own centre. The position lands
// in the last column of the matrix, which is why the tests read z from model[14]. An alpha below 1
// makes the shape translucent.
ShapeDraw At(ShapeKind kind, Vec3 position, Vec3 scale = {1, 1, 1}, float alpha = 1) {
    ShapeDraw d;
    d.kind = kind;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    d.color.a = alpha;
    return d;
}

// The default view: from (0, 6, -10) looking at the origin, 60 degrees high, 16:9.
glm::mat4 View() {
    return SceneRenderer::ViewProjection(ViewPoint{}, 16.0f / 9.0f);
}

TEST(DrawBatches, LeavesOutOnlyWhatIsWhollyOutsideTheView) {
    // The cases that matter most have their centre outside the view and a part inside. The wall
    // behind the eye is centred at z -20 and 30 long, so it reaches to z -5, in front of the eye
    // at -10. The big box is centred at x 30 and 40 wide, so it starts at x 10. A test of centres
    // alone would lose both.
    struct Case {
        const char* what;
        ShapeDraw shape;
        bool seen;
    };
    const Case cases[] = {
        {"in the middle of the view", At(ShapeKind::Box, {0, 0, 0}), true},
        {"behind the eye", At(ShapeKind::Box, {0, 6, -20}), false},
        {"far off to the side", At(ShapeKind::Sphere, {60, 0, 0}), false},
        {"beyond the far plane", At(ShapeKind::Box, {0, 0, 800}), false},
        {"a wall behind the eye reaching into the view",
         At(ShapeKind::Box, {0, 0, -20}, {1, 1, 30}), true},
        {"a floor plane under the eye", At(ShapeKind::Plane, {0, 0, -10}, {4, 1, 4}), true},
        {"the corner of a big box poking in at the side",
         At(ShapeKind::Box, {30, 0, 10}, {40, 1, 1}), true},
        {"a tall capsule whose top is above the view",
         At(ShapeKind::Capsule, {0, 40, 0}, {1, 8, 1}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(InView(c.shape, View()), c.seen) << c.what;
}

TEST(DrawBatches, OneRunPerPrimitiveNearestFirstAndTranslucentFarthestFirst) {
    const std::vector<ShapeDraw> shapes = {
        At(ShapeKind::Box, {0, 0, 8}),
        At(ShapeKind::Sphere, {1, 0, 0}),
        At(ShapeKind::Box, {0, 0, -2}),
        At(ShapeKind::Box, {0, 6, -30}),  // behind the eye
        At(ShapeKind::Box, {2, 0, 4}, {1, 1, 1}, 0.3f),
        At(ShapeKind::Sphere, {-2, 0, 12}, {1, 1, 1}, 0.3f),
        At(ShapeKind::Box, {0, 0, 3}),
    };
    DrawBatches b;
    // Seven shapes go in and the box at z -30 is culled, leaving three opaque boxes, one opaque
    // sphere and two translucent shapes: six instances.
    BuildDrawBatches(shapes, View(), ViewPoint{}.position, {}, b);
    EXPECT_EQ(b.culled, 1u);
    ASSERT_EQ(b.opaque.size(), 2u);
    EXPECT_EQ(b.opaque[0].kind, ShapeKind::Box);
    EXPECT_EQ(b.opaque[0].count, 3u);
    EXPECT_EQ(b.opaque[1].kind, ShapeKind::Sphere);
    // The sphere's run starts right after the three boxes at 0 to 2. It is nearer than two of
    // them, yet the order by distance holds within a run and does not split one.
    EXPECT_EQ(b.opaque[1].first, 3u);
    // The boxes from the nearest (z -2) to the farthest (z 8).
    EXPECT_FLOAT_EQ(b.instances[0].model[14], -2);
    // Distances are taken from the eye at (0, 6, -10): about 10 for z -2, 14.3 for z 3 and 19 for
    // z 8. Near ones first lets the depth test skip hidden pixels.
    EXPECT_FLOAT_EQ(b.instances[1].model[14], 3);
    EXPECT_FLOAT_EQ(b.instances[2].model[14], 8);
    // Translucent: the far sphere, then the nearer box, each its own run.
    ASSERT_EQ(b.translucent.size(), 2u);
    // The sphere is about 23 from the eye and the box about 15, so the sphere comes first to be
    // blended under the box.
    EXPECT_EQ(b.translucent[0].kind, ShapeKind::Sphere);
    EXPECT_EQ(b.translucent[1].kind, ShapeKind::Box);
    EXPECT_EQ(b.instances.size(), 6u);
    EXPECT_FLOAT_EQ(b.instances[b.translucent[0].first].color[3], 0.3f);
}

TEST(DrawBatches, ManySmallPartsStayOneCallPerPrimitive) {
    std::vector<ShapeDraw> shapes;
    // The kinds alternate, so runs made in list order would give 400 calls; grouping brings them
    // to two. The grid spans x -3 to 2.7 and z 0 to 19, all within the view.
    for (int i = 0; i < 400; ++i)
        shapes.push_back(At(i % 2 ? ShapeKind::Cylinder : ShapeKind::Box,
                            {static_cast<float>(i % 20) * 0.3f - 3, 0, static_cast<float>(i / 20)},
                            {0.1f, 0.1f, 0.1f}));
    DrawBatches b;
    BuildDrawBatches(shapes, View(), ViewPoint{}.position, {}, b);
    EXPECT_EQ(b.culled, 0u);
    EXPECT_EQ(b.opaque.size(), 2u);
    EXPECT_EQ(b.instances.size(), 400u);
}

TEST(DrawBatches, NormalsFollowNonUniformScaleAndSurfacesTheirRole) {
    ShapeDraw wall = At(ShapeKind::Box, {0, 0, 0}, {4, 2, 0.5f});
    wall.role = ShapeRole::Wall;
    ShapeDraw door = wall;
    door.role = ShapeRole::Door;
    ShapeDraw pin = wall;
    pin.role = ShapeRole::Item;
    ShapeDraw lamp = wall;
    lamp.emissive = true;
    DrawBatches b;
    // The four boxes are equally far away, and the checks below read them by index, so equal
    // distances must keep the order of the list.
    BuildDrawBatches({wall, door, pin, lamp}, View(), ViewPoint{}.position, {}, b);
    ASSERT_EQ(b.instances.size(), 4u);
    // The inverse transpose: a face whose normal is +X stays +X, scaled by 1/4.
    EXPECT_FLOAT_EQ(b.instances[0].normal[0], 0.25f);
    // The scale along z is 0.5, so its inverse is 2. The normal matrix is nine floats in a row,
    // with the diagonal at 0, 4 and 8.
    EXPECT_FLOAT_EQ(b.instances[0].normal[8], 2.0f);
    EXPECT_EQ(b.instances[0].surface[1], static_cast<float>(SurfacePattern::World));
    EXPECT_EQ(b.instances[1].surface[1], static_cast<float>(SurfacePattern::Own));
    EXPECT_EQ(b.instances[2].surface[1], static_cast<float>(SurfacePattern::Plain));
    // The lamp has the wall's role, but being emissive wins: it gets the plain pattern, and the
    // first surface value marks it as glowing.
    EXPECT_EQ(b.instances[3].surface[0], 1.0f);
    EXPECT_EQ(b.instances[3].surface[1], static_cast<float>(SurfacePattern::Plain));
}

TEST(DrawBatches, OnlyShapesInALampsReachTakeTheShaderWithLamps) {
    ShapeDraw lamp = At(ShapeKind::Sphere, {4, 1, 4});
    lamp.emissive = true;
    const std::vector<ShapeDraw> shapes = {
        At(ShapeKind::Box, {-6, 0, 0}),                  // 6 units from the light
        At(ShapeKind::Box, {3, 0, 3}),                   // beside it
        At(ShapeKind::Box, {0, 0, 0}, {10, 1, 10}),      // a floor reaching under it
        lamp,                                            // the lamp's own bulb: emissive
        At(ShapeKind::Box, {0, 0, 2}, {1, 1, 1}, 0.3f),  // translucent, out of reach
    };
    // The light reaches 3 units. The box at (3, 0, 3) is about 1.7 away. The floor's centre is
    // about 5.7 away, but its 10 x 10 area runs under the light, so reach has to be judged by
    // extent and not by centre.
    const std::vector<PointLightDraw> lights = {{{4, 1, 4}, {1, 1, 1, 1}, 3, 1}};
    DrawBatches b;
    BuildDrawBatches(shapes, View(), ViewPoint{}.position, lights, b);
    // Runs are now split by lamp reach as well as by kind, with the unlit ones first, so boxes
    // appear in two separate runs.
    ASSERT_EQ(b.opaque.size(), 3u);
    EXPECT_FALSE(b.opaque[0].pointLit);  // the far box
    EXPECT_EQ(b.opaque[0].kind, ShapeKind::Box);
    EXPECT_EQ(b.opaque[0].count, 1u);
    EXPECT_FALSE(b.opaque[1].pointLit);  // the bulb
    EXPECT_EQ(b.opaque[1].kind, ShapeKind::Sphere);
    EXPECT_TRUE(b.opaque[2].pointLit);  // the box beside the light and the floor
    EXPECT_EQ(b.opaque[2].count, 2u);
    ASSERT_EQ(b.translucent.size(), 1u);
    // This box is out of reach and still marked, so reach does not decide the shader for a
    // translucent shape as it does for an opaque one.
    EXPECT_TRUE(b.translucent[0].pointLit);

    // A light switched down to nothing lights nothing.
    BuildDrawBatches(shapes, View(), ViewPoint{}.position, {{{4, 1, 4}, {1, 1, 1, 1}, 3, 0}}, b);
    // The same batches object is filled a second time, so the build must clear the old runs first;
    // a lit run left from the call above would fail here.
    for (const DrawRun& r : b.opaque) EXPECT_FALSE(r.pointLit);
}

}  // namespace
}  // namespace gw::desktop
