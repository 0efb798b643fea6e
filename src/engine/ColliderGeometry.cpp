/*
 * Answers bounds, containment, nearest-point, overlap and ray queries for a box, sphere or capsule
 * placed in the world. For point and ray queries a box is handled in its own frame, by undoing its
 * rotation, and a capsule as a segment thickened by the radius. Contains decides whether a ray
 * starts outside, and ClosestPoint carries the sphere overlap. Ray directions must have unit
 * length, because the sphere and capsule formulas leave out the squared length of the direction.
 */
#include "engine/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {

namespace {

// Ray against a sphere from outside: the entry distance, or a negative value.
float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    const Vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    const float disc = b * b - cc;
    if (disc < 0) return -1;
    // The smaller root of t*t + 2*b*t + cc = 0. From 5 units away straight at a sphere of radius
    // 1, b is -5, cc 24 and disc 1, so t is 4. With the sphere behind, b is 5 and t is -6, which
    // callers read as a miss.
    return -b - std::sqrt(disc);
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule with no segment length ends up here and acts as a sphere; this also avoids
    // dividing by zero.
    if (len2 <= 0) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

Vec3 ColliderGeometry::CapsuleAxis() const {
    Vec3 a{0, 0, 0};
    a[std::clamp(axis, 0, 2)] = 1;
    return rotation * a;
}

void ColliderGeometry::Aabb(Vec3& min, Vec3& max) const {
    Vec3 half{0, 0, 0};
    switch (type) {
        case ColliderShape::Box: {
            const glm::mat3 m = glm::mat3_cast(rotation);
            // Each world axis sums what the three rotated box axes reach along it. Half extents of
            // 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x and z.
            for (int i = 0; i < 3; ++i)
                half[i] = std::abs(m[0][i]) * halfExtents.x + std::abs(m[1][i]) * halfExtents.y +
                          std::abs(m[2][i]) * halfExtents.z;
            break;
        }
        case ColliderShape::Sphere:
            half = Vec3{radius};
            break;
        case ColliderShape::Capsule:
            half = glm::abs(CapsuleAxis()) * halfSegment + Vec3{radius};
            break;
    }
    min = center - half;
    max = center + half;
}

bool ColliderGeometry::Contains(const Vec3& p) const {
    switch (type) {
        case ColliderShape::Box: {
            const Vec3 l = glm::inverse(rotation) * (p - center);
            // The bounds are inclusive for each shape: a point exactly on the surface is inside.
            return std::abs(l.x) <= halfExtents.x && std::abs(l.y) <= halfExtents.y &&
                   std::abs(l.z) <= halfExtents.z;
        }
        case ColliderShape::Sphere:
            return glm::dot(p - center, p - center) <= radius * radius;
        case ColliderShape::Capsule: {
            const Vec3 a = CapsuleAxis() * halfSegment;
            const Vec3 q = ClosestOnSegment(p, center - a, center + a);
            return glm::dot(p - q, p - q) <= radius * radius;
        }
    }
    return false;
}

Vec3 ColliderGeometry::ClosestPoint(const Vec3& p) const {
    switch (type) {
        case ColliderShape::Box: {
            const Vec3 l = glm::inverse(rotation) * (p - center);
            // Clamping leaves an inside point where it is, so such a point is its own closest
            // point.
            const Vec3 c = glm::clamp(l, -halfExtents, halfExtents);
            return center + rotation * c;
        }
        case ColliderShape::Sphere: {
            const Vec3 d = p - center;
            const float len = glm::length(d);
            // The inside case also covers a point at the centre, where len is 0 and the division
            // would fail.
            return len <= radius ? p : center + d * (radius / len);
        }
        case ColliderShape::Capsule: {
            const Vec3 a = CapsuleAxis() * halfSegment;
            const Vec3 q = ClosestOnSegment(p, center - a, center + a);
            const Vec3 d = p - q;
            const float len = glm::length(d);
            return len <= radius ? p : q + d * (radius / len);
        }
    }
    return p;
}

bool ColliderGeometry::OverlapsSphere(const Vec3& c, float r) const {
    // A centre inside the shape gives a distance of about zero and so overlaps; mere touching
    // counts as well.
    const Vec3 d = ClosestPoint(c) - c;
    return glm::dot(d, d) <= r * r;
}

bool ColliderGeometry::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance,
                               float& distance, Vec3& normal) const {
    // A ray that starts inside reports no hit. On a miss, distance and normal are left untouched.
    if (Contains(origin)) return false;
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestNormal{0, 0, 0};
    switch (type) {
        case ColliderShape::Box: {
            const Quat inv = glm::inverse(rotation);
            const Vec3 o = inv * (origin - center);
            const Vec3 d = inv * dir;
            // The ray is inside the box between its latest entry into a slab (tmin) and its
            // earliest exit (tmax). With half extents of 1, a ray from (-3, 0.5, 0) along +x
            // enters at 2 and leaves at 4, so it hits at 2.
            float tmin = -std::numeric_limits<float>::infinity();
            float tmax = std::numeric_limits<float>::infinity();
            int entryAxis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < 1e-12f) {
                    // A ray parallel to this pair of faces either misses outright or is not
                    // limited by them.
                    if (std::abs(o[i]) > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - o[i]) / d[i];
                float t2 = (halfExtents[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    entryAxis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (entryAxis < 0 || tmin < 0) return false;
            Vec3 n{0, 0, 0};
            // Moving towards plus means entering through the minus face, so the normal opposes the
            // ray on that axis.
            n[entryAxis] = d[entryAxis] > 0 ? -1.0f : 1.0f;
            best = tmin;
            bestNormal = rotation * n;
            break;
        }
        case ColliderShape::Sphere: {
            const float t = RaySphere(origin, dir, center, radius);
            if (t < 0) return false;
            best = t;
            bestNormal = glm::normalize(origin + dir * t - center);
            break;
        }
        case ColliderShape::Capsule: {
            const Vec3 ax = CapsuleAxis();
            const Vec3 p0 = center - ax * halfSegment;
            const Vec3 p1 = center + ax * halfSegment;
            // The round ends.
            for (const Vec3& c : {p0, p1}) {
                const float t = RaySphere(origin, dir, c, radius);
                // Both ends are tried and the nearer hit kept. A hit on the part of a ball buried
                // in the capsule loses to the side hit, which comes earlier.
                if (t >= 0 && t < best) {
                    best = t;
                    bestNormal = glm::normalize(origin + dir * t - c);
                }
            }
            // The side, where it lies between the ends.
            if (halfSegment > 0) {
                const Vec3 ba = p1 - p0;
                const Vec3 oa = origin - p0;
                const float baba = glm::dot(ba, ba);
                const float bard = glm::dot(ba, dir);
                const float baoa = glm::dot(ba, oa);
                // The quadratic is scaled by baba, which saves normalising the axis. It falls to
                // zero for a ray parallel to the axis, which can only hit the round ends.
                const float a = baba - bard * bard;
                const float b = baba * glm::dot(oa, dir) - baoa * bard;
                const float c = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
                const float h = b * b - a * c;
                if (a > 1e-12f && h >= 0) {
                    const float t = (-b - std::sqrt(h)) / a;
                    // Position along the axis, also scaled by baba: 0 is at p0 and baba at p1.
                    // With a segment 2 long, baba is 4 and y = 2 is the middle.
                    const float y = baoa + t * bard;
                    if (t >= 0 && y > 0 && y < baba && t < best) {
                        best = t;
                        bestNormal = glm::normalize(oa + dir * t - ba * (y / baba));
                    }
                }
            }
            if (!std::isfinite(best)) return false;
            break;
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

// Compares size only, exactly and without tolerance; centre and rotation are ignored, so a shape
// that has just moved or turned still matches.
bool ColliderGeometry::SameDimensions(const ColliderGeometry& o) const {
    if (type != o.type) return false;
    switch (type) {
        case ColliderShape::Box:
            return halfExtents == o.halfExtents;
        case ColliderShape::Sphere:
            return radius == o.radius;
        case ColliderShape::Capsule:
            return radius == o.radius && halfSegment == o.halfSegment && axis == o.axis;
    }
    return false;
}

}  // namespace gw
