#include "desktop/BlobShadows.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace gw::desktop {
namespace {

ShapeDraw Shape(ShapeKind kind, ShapeRole role, Vec3 position, Vec3 scale = {1, 1, 1}) {
    ShapeDraw d;
    d.kind = kind;
    d.role = role;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    return d;
}

// A floor 20 x 20 with its top at y 0 and a table whose top is at y 1 around (5, 5).
std::vector<ShapeDraw> Room() {
    return {Shape(ShapeKind::Box, ShapeRole::Floor, {0, -0.5f, 0}, {20, 1, 20}),
            Shape(ShapeKind::Box, ShapeRole::Scenery, {5, 0.5f, 5}, {2, 1, 2})};
}

TEST(BlobShadows, UnderACharacterOnTheFloorAndAnItemOnTheTable) {
    std::vector<ShapeDraw> shapes = Room();
    shapes.push_back(Shape(ShapeKind::Capsule, ShapeRole::Enemy, {-3, 1, 2}, {0.6f, 1, 0.6f}));
    shapes.push_back(Shape(ShapeKind::Sphere, ShapeRole::Item, {5, 1.2f, 5}, {0.3f, 0.3f, 0.3f}));
    const auto shadows = FindBlobShadows(shapes, {{2, 3}, {3, 4}});
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_NEAR(shadows[0].position.y, 0, 1e-4f);
    EXPECT_NEAR(shadows[0].position.x, -3, 1e-4f);
    EXPECT_NEAR(shadows[0].normal.y, 1, 1e-4f);
    EXPECT_GT(shadows[0].radius, 0.3f);  // wider than the capsule's half width
    EXPECT_LT(shadows[0].radius, 0.6f);
    EXPECT_NEAR(shadows[1].position.y, 1, 1e-4f);  // on the table, not the floor under it
    EXPECT_GT(shadows[0].strength, 0.3f);
}

TEST(BlobShadows, FadeWithHeightAndVanishBeyondReach) {
    std::vector<ShapeDraw> shapes = Room();
    for (float y : {0.5f, 1.5f, 2.5f, 0.5f + kBlobShadowReach + 0.5f})
        shapes.push_back(Shape(ShapeKind::Sphere, ShapeRole::Item, {-5, y, -5}));
    const auto shadows = FindBlobShadows(shapes, {{2, 3}, {3, 4}, {4, 5}, {5, 6}});
    ASSERT_EQ(shadows.size(), 1u);  // the three in reach share one disc on the floor
    const auto alone = [&](size_t i) { return FindBlobShadows(shapes, {{i, i + 1}}); };
    ASSERT_EQ(alone(2).size(), 1u);
    ASSERT_EQ(alone(3).size(), 1u);
    EXPECT_GT(alone(2)[0].strength, alone(3)[0].strength);
    EXPECT_GT(alone(2)[0].radius, alone(3)[0].radius);
    EXPECT_TRUE(alone(5).empty());
}

TEST(BlobShadows, OnlyCharactersAndItemsCastAndOnlyTheLevelTakes) {
    std::vector<ShapeDraw> shapes = Room();
    // A crate (scenery) on the floor casts nothing; an item over a character lands on the floor,
    // not on the character.
    shapes.push_back(Shape(ShapeKind::Box, ShapeRole::Scenery, {-5, 0.5f, 5}));
    shapes.push_back(Shape(ShapeKind::Capsule, ShapeRole::Player, {0, 1, -6}, {0.5f, 1, 0.5f}));
    shapes.push_back(Shape(ShapeKind::Sphere, ShapeRole::Item, {3, 2.5f, -6}, {0.2f, 0.2f, 0.2f}));
    shapes.push_back(Shape(ShapeKind::Capsule, ShapeRole::Enemy, {3, 1, -6}, {0.5f, 1, 0.5f}));
    const auto none = FindBlobShadows(shapes, {{2, 3}});
    EXPECT_TRUE(none.empty());
    const auto item = FindBlobShadows(shapes, {{4, 5}});
    ASSERT_EQ(item.size(), 1u);
    EXPECT_NEAR(item[0].position.y, 0, 1e-4f);
    EXPECT_FALSE(TakesBlobShadow(shapes[3]));
    EXPECT_TRUE(TakesBlobShadow(shapes[2]));
}

TEST(BlobShadows, AFigureOfPartsCastsOneShadowTheWidthOfAllItsParts) {
    std::vector<ShapeDraw> shapes = Room();
    // Body, head and two arms of one caster.
    shapes.push_back(Shape(ShapeKind::Capsule, ShapeRole::Enemy, {0, 1, 0}, {0.6f, 1, 0.6f}));
    shapes.push_back(Shape(ShapeKind::Sphere, ShapeRole::Enemy, {0, 2.2f, 0}, {0.4f, 0.4f, 0.4f}));
    shapes.push_back(Shape(ShapeKind::Box, ShapeRole::Enemy, {-0.6f, 1.2f, 0}, {0.2f, 0.8f, 0.2f}));
    shapes.push_back(Shape(ShapeKind::Box, ShapeRole::Enemy, {0.6f, 1.2f, 0}, {0.2f, 0.8f, 0.2f}));
    const auto one = FindBlobShadows(shapes, {{2, 6}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GT(one[0].radius, 0.7f);  // the arms' reach, not the body's
    // The same parts as casters of their own (a figure with no shape at its top): the head's
    // shadow joins the body's instead of stacking into a darker patch, and no two discs that
    // are left have a middle inside each other.
    const auto parts = FindBlobShadows(shapes, {{2, 3}, {3, 4}, {4, 5}, {5, 6}});
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_LE(parts[0].strength, one[0].strength + 1e-4f);
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_GT(glm::length(parts[i].position - parts[j].position),
                      std::max(parts[i].radius, parts[j].radius));
}

TEST(BlobShadows, NothingUnderACasterOverAVoidOrASlope) {
    std::vector<ShapeDraw> shapes;
    shapes.push_back(Shape(ShapeKind::Sphere, ShapeRole::Item, {50, 1, 50}));
    EXPECT_TRUE(FindBlobShadows(shapes, {{0, 1}}).empty());
    // A slab tilted about X: a steep one is a wall to the caster, a gentle one a ramp.
    const auto slab = [](float degrees) {
        ShapeDraw d = Shape(ShapeKind::Box, ShapeRole::Floor, {0, 0, 0});
        d.model = glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), Vec3{1, 0, 0}),
                             Vec3{4, 0.2f, 4});
        return d;
    };
    shapes = {slab(70), Shape(ShapeKind::Sphere, ShapeRole::Item, {0, 3, 0})};
    EXPECT_TRUE(FindBlobShadows(shapes, {{1, 2}}).empty());
    shapes = {slab(20), Shape(ShapeKind::Sphere, ShapeRole::Item, {0, 1, 0})};
    const auto s = FindBlobShadows(shapes, {{1, 2}});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].normal.y, std::cos(glm::radians(20.0f)), 1e-3f);
}

}  // namespace
}  // namespace gw::desktop
