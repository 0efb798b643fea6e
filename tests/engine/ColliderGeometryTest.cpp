#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "engine/physics/ColliderGeometry.h"

using namespace gw;

namespace {

// Takes half extents, so {1, 1, 1} is a cube with sides of 2. The default rotation is the
// identity: glm's constructor takes w first.
ColliderGeometry Box(Vec3 center, Vec3 half, Quat rotation = Quat{1, 0, 0, 0}) {
    ColliderGeometry g;
    g.type = ColliderShape::Box;
    g.center = center;
    g.halfExtents = half;
    g.rotation = rotation;
    return g;
}
ColliderGeometry Sphere(Vec3 center, float radius) {
    ColliderGeometry g;
    g.type = ColliderShape::Sphere;
    g.center = center;
    g.radius = radius;
    return g;
}
// The half segment leaves out the round ends, so the capsule reaches half segment plus radius from
// its centre along the axis (0, 1 or 2 for x, y or z).
ColliderGeometry Capsule(Vec3 center, float radius, float halfSegment, int axis = 1,
                         Quat rotation = Quat{1, 0, 0, 0}) {
    ColliderGeometry g;
    g.type = ColliderShape::Capsule;
    g.center = center;
    g.radius = radius;
    g.halfSegment = halfSegment;
    g.axis = axis;
    g.rotation = rotation;
    return g;
}
Quat Turn(float degrees, Vec3 axis) {
    // angleAxis expects a unit axis, so callers may pass one of any length but zero.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

struct Case {
    std::string name;
    ColliderGeometry a, b;
    bool touches;
};

TEST(ColliderGeometryTouches, NamedCases) {
    const Vec3 half{1, 1, 1};
    // Exact contact counts as touching. Off the corner the sphere's centre is 0.4 away on each
    // axis, 0.693 in all against a radius of 0.6; at 0.3 it is 0.520 and touches. The crossed
    // edges each reach 1.414, together 2.828, short of 2.9. Crossed capsules have radii summing to
    // 0.4, between the heights 0.35 and 0.45. The tilted capsule lies along x with its segment
    // ending at (1, 0, 0), 0.6 below the sphere's centre, while the radii reach only 0.5.
    const Case cases[] = {
        {"boxes overlapping", Box({0, 0, 0}, half), Box({1.5f, 0, 0}, half), true},
        {"boxes face to face", Box({0, 0, 0}, half), Box({2, 0, 0}, half), true},
        {"boxes a hair apart", Box({0, 0, 0}, half), Box({2.01f, 0, 0}, half), false},
        // A diamond's edge reaches 1.414 from its centre: at 2.5 it is 0.086 short of the face.
        {"turned box short of a face", Box({0, 0, 0}, half),
         Box({2.5f, 0, 0}, half, Turn(45, {0, 0, 1})), false},
        {"turned box edge into a face", Box({0, 0, 0}, half),
         Box({2.3f, 0, 0}, half, Turn(45, {0, 0, 1})), true},
        // Two diamonds edge to edge: only a crossed-edge axis separates them.
        {"crossed edges apart", Box({0, 0, 0}, half, Turn(45, {1, 0, 0})),
         Box({0, 2.9f, 0}, half, Turn(45, {0, 1, 0}) * Turn(45, {1, 0, 0})), false},
        {"sphere on a face", Box({0, 0, 0}, half), Sphere({1.5f, 0, 0}, 0.5f), true},
        {"sphere off a corner", Box({0, 0, 0}, half), Sphere({1.4f, 1.4f, 1.4f}, 0.6f), false},
        {"sphere in a corner", Box({0, 0, 0}, half), Sphere({1.3f, 1.3f, 1.3f}, 0.6f), true},
        {"sphere inside", Box({0, 0, 0}, {3, 3, 3}), Sphere({0, 0, 0}, 0.5f), true},
        // Along z, beside the box's edge at x = y = 1: 0.354 and 0.424 from it.
        {"capsule lying across an edge", Box({0, 0, 0}, half),
         Capsule({1.25f, 1.25f, 0}, 0.4f, 2, 2), true},
        {"capsule lying past an edge", Box({0, 0, 0}, half), Capsule({1.3f, 1.3f, 0}, 0.4f, 2, 2),
         false},
        {"capsule end on a face", Box({0, 0, 0}, half), Capsule({0, 2.5f, 0}, 0.5f, 1), true},
        {"capsule through a box, ends outside", Box({0, 0, 0}, half),
         Capsule({0, 0, 0}, 0.1f, 5, 0), true},
        {"capsule inside a volume", Box({0, 0, 0}, {4, 4, 4}), Capsule({0, 0, 0}, 0.5f, 1), true},
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        {"capsules crossed", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0.35f, 0}, 0.2f, 2, 2),
         true},
        {"capsules crossed apart", Capsule({0, 0, 0}, 0.2f, 2, 0),
         Capsule({0, 0.45f, 0}, 0.2f, 2, 2), false},
        {"parallel capsules side by side", Capsule({0, 0, 0}, 0.5f, 1),
         Capsule({1, 0.5f, 0}, 0.5f, 1), true},
        {"capsule tilted onto a sphere", Capsule({0, 0, 0}, 0.2f, 1, 1, Turn(90, {0, 0, 1})),
         Sphere({1, 0.6f, 0}, 0.3f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Touches(c.b, 1e-4f), c.touches) << c.name;
        // Each pair of shape types may take a different path depending on which side asks, so both
        // orders must agree.
        EXPECT_EQ(c.b.Touches(c.a, 1e-4f), c.touches) << c.name << " (sides swapped)";
    }
}

TEST(ColliderGeometryTouches, GapWidensTheReach) {
    const ColliderGeometry box = Box({0, 0, 0}, {1, 1, 1});
    const ColliderGeometry ball = Sphere({1.7f, 0, 0}, 0.5f);  // 0.2 off the face
    EXPECT_FALSE(box.Touches(ball, 0.1f));
    EXPECT_TRUE(box.Touches(ball, 0.3f));
    // The gap is 2.5 - 1.414 - 1 = 0.086, between the two reaches tried below.
    const ColliderGeometry diamond = Box({2.5f, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1}));
    EXPECT_FALSE(box.Touches(diamond, 0.05f));
    EXPECT_TRUE(box.Touches(diamond, 0.15f));
}

// An independent judge: Bullet's distance between the shapes' cores (a box without a margin,
// a sphere's centre, a capsule's segment), less the radii.
std::unique_ptr<btConvexShape> CoreShape(const ColliderGeometry& g) {
    if (g.type == ColliderShape::Box) {
        auto box = std::make_unique<btBoxShape>(
            btVector3(g.halfExtents.x, g.halfExtents.y, g.halfExtents.z));
        // Bullet otherwise keeps a margin inside the box's half extents and would measure from a
        // smaller core; at zero the core is the full box.
        box->setMargin(0);
        return box;
    }
    // A capsule of no radius is its segment (a sphere's is a point).
    const float h = g.type == ColliderShape::Capsule ? 2 * g.halfSegment : 0.0f;
    // Bullet's capsule height is the distance between the centres of its round ends, hence twice
    // the half segment. For a sphere it is zero, so the axis makes no difference.
    if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, h);
    if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, h);
    return std::make_unique<btCapsuleShape>(g.radius, h);
}
float JudgedDistance(const ColliderGeometry& a, const ColliderGeometry& b) {
    const auto sa = CoreShape(a), sb = CoreShape(b);
    const auto pose = [](const ColliderGeometry& g) {
        // Bullet's quaternion takes w last, glm's constructor takes it first.
        return btTransform(btQuaternion(g.rotation.x, g.rotation.y, g.rotation.z, g.rotation.w),
                           btVector3(g.center.x, g.center.y, g.center.z));
    };
    // A box is measured to its real surface, so it has no radius to subtract.
    const float ra = a.type == ColliderShape::Box ? 0.0f : a.radius;
    const float rb = b.type == ColliderShape::Box ? 0.0f : b.radius;
    // The vector passed to the solver is only its first guess for a direction. The result for
    // overlapping cores need only be negative and well clear of the band the caller skips; it is
    // not a depth.
    btGjkEpaSolver2::sResults r;
    // Without margins Bullet measures the cores; a capsule's radius is its margin.
    if (!btGjkEpaSolver2::Distance(sa.get(), pose(a), sb.get(), pose(b), btVector3(1, 0, 0), r))
        return -1;  // the cores overlap
    // Negative when the cores are apart but closer than the two radii together.
    return r.distance - ra - rb;
}

TEST(ColliderGeometryTouches, AgreesWithBulletsDistanceOnRandomPairs) {
    // The fixed seed repeats the same pairs on each run of one build, so the pair number in a
    // failure can be found again. Another standard library may draw other pairs, since the
    // distributions are not fixed by the standard.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-2.5f, 2.5f), size(0.1f, 1.5f), angle(-180, 180),
        unit(-1, 1);
    std::uniform_int_distribution<int> kind(0, 2), axis(0, 2);
    const auto make = [&] {
        const Vec3 c{coord(rng), coord(rng), coord(rng)};
        // The shift keeps the axis's z between 0.5 and 2.5, so the axis can never be zero when it
        // is normalised.
        const Quat q = Turn(angle(rng), {unit(rng), unit(rng), unit(rng) + 1.5f});
        switch (kind(rng)) {
            case 0:
                return Box(c, {size(rng), size(rng), size(rng)}, q);
            case 1:
                return Sphere(c, size(rng));
            default:
                // Halving gives capsule radii from 0.05 to 0.75, against up to 1.5 for spheres.
                return Capsule(c, 0.5f * size(rng), size(rng), axis(rng), q);
        }
    };
    int judged = 0, touching = 0;
    for (int i = 0; i < 4000; ++i) {
        const ColliderGeometry a = make(), b = make();
        const float d = JudgedDistance(a, b);
        // Twenty times the 1e-4 gap passed to Touches, so neither that gap nor rounding in the
        // solver decides a judged pair.
        if (std::abs(d) < 2e-3f) continue;  // too close to call
        // The separating-axis test between boxes may call pairs up to a few gaps apart touching.
        const bool boxes = a.type == ColliderShape::Box && b.type == ColliderShape::Box;
        if (boxes && d > 0 && d < 0.01f) continue;
        EXPECT_EQ(a.Touches(b, 1e-4f), d <= 0) << "pair " << i << " judged " << d;
        ++judged;
        touching += d <= 0;
    }
    // Without these floors the test could pass while skipping nearly every pair or seeing only one
    // outcome. They lie well below the 4000 pairs drawn, as the exact counts depend on the random
    // draws.
    EXPECT_GT(judged, 3000);
    EXPECT_GT(touching, 400);
    EXPECT_GT(judged - touching, 500);
}

// A round shape moved along part of its motion.
ColliderGeometry MovedBy(ColliderGeometry g, const Vec3& motion, float fraction) {
    g.center += motion * fraction;
    return g;
}

TEST(ColliderGeometrySweep, NamedCases) {
    const ColliderGeometry floor = Box({0, -0.5f, 0}, {5, 0.5f, 5});
    const ColliderGeometry wall = Box({3, 1, 0}, {0.1f, 2, 4}, Turn(30, {0, 1, 0}));
    const ColliderGeometry player = Capsule({0, 1.08f, 0}, 0.4f, 0.6f);
    float t = -1;
    Vec3 n, p;
    // Standing a skin above the floor: dropping by the skin and more meets its top.
    ASSERT_TRUE(player.SweepOntoFace({0, -0.2f, 0}, floor, 0.04f, t, n, p));
    EXPECT_NEAR(t, 0.4f, 1e-5f);
    EXPECT_NEAR(glm::distance(n, Vec3{0, 1, 0}), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(p, Vec3{0, 0, 0}), 0, 1e-5f);
    // Walking level is apart from the floor the whole way, and meets nothing of it.
    EXPECT_TRUE(player.SweepStaysApart({1, 0, 0.5f}, floor, 0.005f));
    EXPECT_FALSE(player.SweepOntoFace({1, 0, 0.5f}, floor, 0.04f, t, n, p));
    // Walking into the turned wall meets its near face, along the capsule's core.
    const Vec3 face = Turn(30, {0, 1, 0}) * Vec3{-1, 0, 0};
    ASSERT_TRUE(player.SweepOntoFace(-face * 4.0f, wall, 0.04f, t, n, p));
    EXPECT_NEAR(glm::distance(n, face), 0, 1e-5f);
    EXPECT_NEAR(t * 4.0f, 3 * std::cos(glm::radians(30.0f)) - 0.1f - 0.4f, 1e-4f);
    EXPECT_FALSE(player.SweepStaysApart(-face * 4.0f, wall, 0.005f));
    // Past the floor's edge the first thing met is the edge: not known here.
    const ColliderGeometry beyond = Capsule({5.3f, 1.08f, 0}, 0.4f, 0.6f);
    EXPECT_FALSE(beyond.SweepOntoFace({0, -0.5f, 0}, floor, 0.04f, t, n, p));
    // Starting inside the box's slabs (sunk into the floor) is not known here either.
    EXPECT_FALSE(
        Capsule({0, 0.9f, 0}, 0.4f, 0.6f).SweepOntoFace({0, -0.2f, 0}, floor, 0.04f, t, n, p));
    // A box never takes the short way.
    EXPECT_FALSE(Box({0, 2, 0}, {0.5f, 0.5f, 0.5f}).SweepOntoFace({0, -2, 0}, floor, 0, t, n, p));
}

// The fraction found is where the exact distance becomes zero, and apart means apart all the way.
TEST(ColliderGeometrySweep, AgreesWithTheExactDistanceOnRandomSweeps) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-3, 3), size(0.1f, 1.5f), angle(-180, 180),
        unit(-1, 1);
    std::uniform_int_distribution<int> axis(0, 2), round(0, 1);
    int faces = 0, apart = 0;
    for (int i = 0; i < 6000; ++i) {
        const ColliderGeometry box =
            Box({0, 0, 0}, {size(rng), size(rng), size(rng)},
                Turn(angle(rng), {unit(rng), unit(rng), unit(rng) + 1.5f}));
        const Vec3 c{coord(rng), coord(rng), coord(rng)};
        const ColliderGeometry mover =
            round(rng) ? Sphere(c, 0.5f * size(rng))
                       : Capsule(c, 0.5f * size(rng), size(rng), axis(rng),
                                 Turn(angle(rng), {unit(rng), unit(rng) + 1.5f, unit(rng)}));
        const Vec3 motion = Vec3{coord(rng), coord(rng), coord(rng)} * 1.5f;
        SCOPED_TRACE(::testing::Message() << "sweep " << i);
        if (mover.SweepStaysApart(motion, box, 0.005f)) {
            ++apart;
            for (int k = 0; k <= 20; ++k)
                EXPECT_FALSE(MovedBy(mover, motion, k / 20.0f).Touches(box, 0.005f)) << k;
        }
        float t = -1;
        Vec3 n, p;
        if (!mover.SweepOntoFace(motion, box, 0.04f, t, n, p)) continue;
        ++faces;
        ASSERT_GE(t, 0);
        ASSERT_LE(t, 1);
        const float step = 1e-3f / std::max(glm::length(motion), 1e-3f);
        EXPECT_FALSE(MovedBy(mover, motion, std::max(t - step, 0.0f)).Touches(box, 0));
        EXPECT_TRUE(MovedBy(mover, motion, t + step).Touches(box, 0));
        // An outward face normal, against the motion, at a point of the box's surface.
        EXPECT_LT(glm::dot(n, motion), 0);
        EXPECT_NEAR(glm::length(n), 1, 1e-5f);
        EXPECT_NEAR(glm::distance(box.ClosestPoint(p), p), 0, 1e-4f);
        EXPECT_TRUE(Sphere(p, 1e-3f).Touches(MovedBy(mover, motion, t), 1e-3f));
    }
    EXPECT_GT(faces, 200);
    EXPECT_GT(apart, 1000);
}

}  // namespace
