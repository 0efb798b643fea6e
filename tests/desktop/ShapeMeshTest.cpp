/*
 * Builds the mesh of each primitive in the table below and checks it against the extent written
 * there: size, unit normals, winding and the helper functions that report bounds, extent and name.
 * The box is measured from the vertices first, and the reported bounds are then compared with that
 * measurement.
 */
#include "desktop/ShapeMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gw::desktop {
namespace {

struct ShapeCase {
    ShapeKind kind;
    Vec3 min, max;  // the primitive's unit extent
};

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeMeshTest, HasTheUnitSizeAndFacesOutwards) {
    const ShapeCase c = GetParam();
    const MeshData m = BuildShapeMesh(c.kind, 24);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    // The bounds the renderer culls by are the mesh's own.
    const LocalBounds bounds = ShapeLocalBounds(c.kind);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << ShapeKindName(c.kind) << " axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << ShapeKindName(c.kind) << " axis " << a;
        EXPECT_NEAR(bounds.min[a], lo[a], 1e-4f) << ShapeKindName(c.kind) << " axis " << a;
        EXPECT_NEAR(bounds.max[a], hi[a], 1e-4f) << ShapeKindName(c.kind) << " axis " << a;
        // The models size their parts by this box.
        EXPECT_NEAR(ShapeExtent(c.kind)[a], c.max[a] - c.min[a], 1e-4f)
            << ShapeKindName(c.kind) << " axis " << a;
    }
    // A kind's name must parse back to the same kind.
    EXPECT_EQ(ParseShapeKind(ShapeKindName(c.kind)), c.kind);
    // Every triangle that has an area winds so that its face normal agrees with its vertices'
    // normals: back-face culling and outlines depend on it.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& d = m.vertices[m.indices[i + 2]];
        // The cross product is twice the triangle's area long, so a near-zero length means there
        // is no face direction to test.
        const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(n) < 1e-7f) continue;  // a sliver at a pole
        // Only the sign counts: summing the three normals gives a rough outward direction even
        // where they differ across a curved surface.
        EXPECT_GT(glm::dot(n, a.normal + b.normal + d.normal), 0)
            << ShapeKindName(c.kind) << " triangle " << i / 3;
    }
}

// Sizes differ by kind: the capsule and cylinder are 2 high, from -1 to 1, the plane is 10 by 10
// with no thickness and the torus is 0.25 high.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ShapeMeshTest,
    ::testing::Values(ShapeCase{ShapeKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{ShapeKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{ShapeKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{ShapeKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{ShapeKind::Plane, {-5, 0, -5}, {5, 0, 5}},
                      ShapeCase{ShapeKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{ShapeKind::Torus, {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}},
                      ShapeCase{ShapeKind::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{ShapeKind::Dome, {-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) {
        // GoogleTest allows only letters, digits and underscores in this suffix, and it must be
        // unique in the suite.
        return std::string(ShapeKindName(p.param.kind));
    });

}  // namespace
}  // namespace gw::desktop
