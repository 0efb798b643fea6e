#pragma once
// The world-space shape of a collider (box, sphere or capsule) and the exact tests the queries
// run on it. The physics world computes it from the collider and its transform at each resync.

#include "engine/core/Math.h"

namespace gw {

enum class ColliderShape { Box, Sphere, Capsule };

struct ColliderGeometry {
    ColliderShape type = ColliderShape::Box;
    Vec3 center{0, 0, 0};  // world
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule
    float halfSegment = 0;               // capsule: half the length of the core segment
    int axis = 1;                        // capsule: its local axis (0 x, 1 y, 2 z)

    // The capsule's axis in world space.
    Vec3 CapsuleAxis() const;
    void Aabb(Vec3& min, Vec3& max) const;
    bool Contains(const Vec3& p) const;
    // The point of the shape nearest to `p`; `p` itself when it lies inside.
    Vec3 ClosestPoint(const Vec3& p) const;
    bool OverlapsSphere(const Vec3& c, float r) const;
    // Where a ray from `origin` along the unit `dir` enters the shape within `maxDistance`.
    // A ray that starts inside the shape does not see it, so an origin inside a volume looks
    // out of it.
    bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                 Vec3& normal) const;
    // The two shapes are at most `gap` apart: they overlap, touch, or nearly touch. Boxes have
    // sharp corners, as in the other queries. Between two boxes the test is on the separating
    // axes, so two boxes whose corners are a little over `gap` apart may still count.
    bool Touches(const ColliderGeometry& o, float gap) const;
    // Half the length of the shape's shadow on the unit `axis`.
    float ProjectedRadius(const Vec3& axis) const;
    // Moved along `motion` without turning, the shape stays more than `gap` away from `o` the
    // whole way: their shadows on one axis (the box's faces, or the world's axes between round
    // shapes) are that far apart at both ends. False says nothing: they may still miss.
    bool SweepStaysApart(const Vec3& motion, const ColliderGeometry& o, float gap) const;
    // A sphere or capsule moved along `motion` without turning: where it first meets the box
    // `box`, when that is on the flat of one face at least `inset` from the face's edges (the
    // fraction of the motion, the face's outward normal, the point met). False when it is not
    // known here: the shape starts inside the box's slabs, meets an edge or a corner first,
    // or does not reach the face within the motion.
    bool SweepOntoFace(const Vec3& motion, const ColliderGeometry& box, float inset,
                       float& fraction, Vec3& normal, Vec3& point) const;
    // Same size and kind (the Bullet shape can stay).
    bool SameDimensions(const ColliderGeometry& o) const;
};

}  // namespace gw
