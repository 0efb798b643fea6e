/*
 * Answers geometric queries on boxes, spheres and capsules: bounds, containment, nearest point,
 * ray entry, closeness and swept motion. A box is mostly tested in its own frame, where it is the
 * range [-h, h] on each axis. A sphere or capsule is reduced to a core segment and a radius, so
 * closeness becomes a squared segment distance against a squared reach. Nothing here keeps state,
 * and output references of the ray and face sweep tests are written only on success. Sizes are
 * taken to be zero or more.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {

namespace {

// Ray against a sphere from outside: the entry distance, or a negative value.
float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    // With a unit `d`, the distance t solves t*t + 2*b*t + cc = 0, and the smaller root is the
    // entry. From (-3, 0, 0) along +x against a unit sphere at the origin, b = -3, cc = 8 and disc
    // = 1, so t = 2. A sphere behind the ray gives a negative root, which callers treat as a miss
    // like the -1.
    const Vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    const float disc = b * b - cc;
    if (disc < 0) return -1;
    return -b - std::sqrt(disc);
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule without a straight part has both ends in one place; dividing by that zero length
    // would give NaN.
    if (len2 <= 0) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// The squared distance between segments [p1, q1] and [p2, q2] (either may be a point).
float SegmentSegmentDist2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
        // Two points.
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // The nearest point of the two endless lines, held to the first segment. Parallel
            // lines have no single nearest pair and a zero denom, so s = 0 is taken and t follows
            // from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Pinning t to an end makes the old s stale, so s is solved again for that end. For
            // (0,0,0)-(4,0,0) and (2,1,0)-(4,3,0), s = 0.25 gives t = -0.5; with t = 0, s becomes
            // 0.5 and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

// The squared distance from a point to the box [-h, h].
float PointBoxDist2(const Vec3& p, const Vec3& h) {
    const Vec3 d = p - glm::clamp(p, -h, h);
    return glm::dot(d, d);
}

// The squared distance from segment [p, q] to the box [-h, h]: zero when the segment enters
// the box; otherwise the nearest points are an end of the segment and the box, or the segment
// and one of the box's twelve edges (a face's inside is never nearer than both ends).
float SegmentBoxDist2(const Vec3& p, const Vec3& q, const Vec3& h) {
    const Vec3 d = q - p;
    float t0 = 0, t1 = 1;
    bool enters = true;
    for (int i = 0; i < 3 && enters; ++i) {
        // Parallel to this pair of faces there is no crossing to divide by: the segment lies
        // between them for its whole length or not at all.
        if (std::abs(d[i]) < 1e-12f) {
            enters = std::abs(p[i]) <= h[i];
            continue;
        }
        float a = (-h[i] - p[i]) / d[i];
        float b = (h[i] - p[i]) / d[i];
        if (a > b) std::swap(a, b);
        // [t0, t1] shrinks to the part of the segment between all pairs of faces tried so far;
        // once it is empty, the segment misses the box. From (-2, 0, 0) to (2, 0, 0) with h = 1 on
        // each axis, x leaves 0.25 to 0.75 and the segment enters.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        enters = t0 <= t1;
    }
    if (enters) return 0;
    float best = std::min(PointBoxDist2(p, h), PointBoxDist2(q, h));
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis has four edges running along it, one for each pair of signs on the other two
        // axes.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (const float su : {-1.0f, 1.0f})
            for (const float sv : {-1.0f, 1.0f}) {
                Vec3 a{0, 0, 0};
                a[u] = su * h[u];
                a[v] = sv * h[v];
                Vec3 b = a;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                best = std::min(best, SegmentSegmentDist2(p, q, a, b));
            }
    }
    return best;
}

// A sphere or capsule as its core segment and radius.
void Core(const ColliderGeometry& g, Vec3& a, Vec3& b, float& r) {
    // A sphere gets a core of no length whatever `halfSegment` holds, so the segment tests need no
    // case of their own for it.
    const Vec3 half = g.type == ColliderShape::Capsule ? g.CapsuleAxis() * g.halfSegment : Vec3{0};
    a = g.center - half;
    b = g.center + half;
    r = g.radius;
}

bool BoxesTouch(const ColliderGeometry& x, const ColliderGeometry& y, float gap) {
    // Separating axis test: the boxes are apart if their shadows on one axis are more than the gap
    // apart. The candidates are three face axes of each box and the nine cross products of their
    // edges. The matrix columns are the box axes in world space, so r[i][j] is the cosine between
    // axis i of `x` and axis j of `y`.
    const glm::mat3 ax = glm::mat3_cast(x.rotation), ay = glm::mat3_cast(y.rotation);
    const Vec3 &hx = x.halfExtents, &hy = y.halfExtents;
    // y's axes and centre in x's frame.
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ax[i], ay[j]);
            // Near-parallel edges make a cross product of almost nothing; the margin keeps
            // such an axis from separating boxes that touch.
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const Vec3 d = y.center - x.center;
    const Vec3 t{glm::dot(d, ax[0]), glm::dot(d, ax[1]), glm::dot(d, ax[2])};
    for (int i = 0; i < 3; ++i) {
        const float ry = hy.x * absR[i][0] + hy.y * absR[i][1] + hy.z * absR[i][2];
        if (std::abs(t[i]) > hx[i] + ry + gap) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float rx = hx.x * absR[0][j] + hx.y * absR[1][j] + hx.z * absR[2][j];
        const float tj = t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j];
        if (std::abs(tj) > rx + hy[j] + gap) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis x_i cross y_j, not normalised: its length scales the gap.
            const float len = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            const float rx = hx[i1] * absR[i2][j] + hx[i2] * absR[i1][j];
            const float ry = hy[j1] * absR[i][j2] + hy[j2] * absR[i][j1];
            const float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tij) > rx + ry + gap * len) return false;
        }
    }
    return true;
}

}  // namespace

Vec3 ColliderGeometry::CapsuleAxis() const {
    Vec3 a{0, 0, 0};
    // The clamp keeps an out-of-range axis from writing outside the vector: -1 acts as 0 and 7 as
    // 2.
    a[std::clamp(axis, 0, 2)] = 1;
    return rotation * a;
}

void ColliderGeometry::Aabb(Vec3& min, Vec3& max) const {
    Vec3 half{0, 0, 0};
    switch (type) {
        case ColliderShape::Box: {
            // The columns are the box's axes in world space, and each adds its reach along world
            // axis i. Half extents (2, 1, 1) turned 90 degrees about z give a half size of (1, 2,
            // 1).
            const glm::mat3 m = glm::mat3_cast(rotation);
            for (int i = 0; i < 3; ++i)
                half[i] = std::abs(m[0][i]) * halfExtents.x + std::abs(m[1][i]) * halfExtents.y +
                          std::abs(m[2][i]) * halfExtents.z;
            break;
        }
        case ColliderShape::Sphere:
            half = Vec3{radius};
            break;
        case ColliderShape::Capsule:
            // The bounds enclose the spheres at both ends of the core. Upright with halfSegment 1
            // and radius 0.5, the half size is (0.5, 1.5, 0.5).
            half = glm::abs(CapsuleAxis()) * halfSegment + Vec3{radius};
            break;
    }
    min = center - half;
    max = center + half;
}

bool ColliderGeometry::Contains(const Vec3& p) const {
    switch (type) {
        case ColliderShape::Box: {
            // Undoing the rotation turns the test into one range per axis. The surface counts as
            // inside here, as it does for the round shapes.
            const Vec3 l = glm::inverse(rotation) * (p - center);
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
            const Vec3 c = glm::clamp(l, -halfExtents, halfExtents);
            return center + rotation * c;
        }
        case ColliderShape::Sphere: {
            const Vec3 d = p - center;
            const float len = glm::length(d);
            // Points inside return before the division, so a point at the very centre does not
            // divide by zero.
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
    // A centre inside the shape is its own closest point, so the distance is zero and any radius
    // overlaps.
    const Vec3 d = ClosestPoint(c) - c;
    return glm::dot(d, d) <= r * r;
}

bool ColliderGeometry::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance,
                               float& distance, Vec3& normal) const {
    // The entry distances below hold only for an origin outside. An origin exactly on the surface
    // counts as inside too, so it gives no hit at distance zero.
    if (Contains(origin)) return false;
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestNormal{0, 0, 0};
    switch (type) {
        case ColliderShape::Box: {
            const Quat inv = glm::inverse(rotation);
            const Vec3 o = inv * (origin - center);
            const Vec3 d = inv * dir;
            // The ray is in the box from its last slab entry to its first slab exit. The slab
            // entered last owns the face that is hit, hence `entryAxis`. From (-3, 0, 0) along +x
            // with half extents of 1, x gives 2 and 4: the distance is 2 and the normal is (-1, 0,
            // 0).
            float tmin = -std::numeric_limits<float>::infinity();
            float tmax = std::numeric_limits<float>::infinity();
            int entryAxis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < 1e-12f) {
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
            // A negative entry puts the box behind the origin, since an origin inside was turned
            // away above. No axis is recorded when the direction is almost zero on all three.
            if (entryAxis < 0 || tmin < 0) return false;
            Vec3 n{0, 0, 0};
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
                // A hit on the half of an end's sphere that is buried in the capsule needs no
                // check: the ray entered through the side or the other end sooner, and the smaller
                // distance wins.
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
                // The quadratic for an endless cylinder around the core, multiplied through by
                // `baba` so that `ba` need not be normalised. `a` nears zero when the ray runs
                // along the axis; only the round ends can be hit then.
                const float a = baba - bard * bard;
                const float b = baba * glm::dot(oa, dir) - baoa * bard;
                const float c = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
                const float h = b * b - a * c;
                if (a > 1e-12f && h >= 0) {
                    const float t = (-b - std::sqrt(h)) / a;
                    // The hit's place along the core, scaled by `baba`; outside 0 to baba the
                    // cylinder is not part of the capsule. For an upright capsule at the origin
                    // with halfSegment 1 and radius 0.5, a ray from (3, 0.5, 0) along -x has t =
                    // 2.5 and y = 3 of 4, so the side is hit with normal (1, 0, 0).
                    const float y = baoa + t * bard;
                    if (t >= 0 && y > 0 && y < baba && t < best) {
                        best = t;
                        bestNormal = glm::normalize(oa + dir * t - ba * (y / baba));
                    }
                }
            }
            // `best` is still infinite when no part was hit. The distance check below would let
            // that through if `maxDistance` were infinite as well.
            if (!std::isfinite(best)) return false;
            break;
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

bool ColliderGeometry::Touches(const ColliderGeometry& o, float gap) const {
    const bool boxA = type == ColliderShape::Box, boxB = o.type == ColliderShape::Box;
    if (boxA && boxB) return BoxesTouch(*this, o, gap);
    if (boxA || boxB) {
        const ColliderGeometry& box = boxA ? *this : o;
        const ColliderGeometry& round = boxA ? o : *this;
        Vec3 a, b;
        float r = 0;
        Core(round, a, b, r);
        const Quat inv = glm::inverse(box.rotation);
        // The surfaces are within `gap` when the core is within radius plus gap of the box. With
        // radius 0.5 and gap 0.1, a core 0.55 away passes, as 0.3025 <= 0.36. Comparing squares is
        // valid only while the reach is not negative.
        const float reach = r + gap;
        return SegmentBoxDist2(inv * (a - box.center), inv * (b - box.center), box.halfExtents) <=
               reach * reach;
    }
    Vec3 a1, b1, a2, b2;
    float r1 = 0, r2 = 0;
    Core(*this, a1, b1, r1);
    Core(o, a2, b2, r2);
    const float reach = r1 + r2 + gap;
    return SegmentSegmentDist2(a1, b1, a2, b2) <= reach * reach;
}

float ColliderGeometry::ProjectedRadius(const Vec3& u) const {
    switch (type) {
        case ColliderShape::Box: {
            const glm::mat3 m = glm::mat3_cast(rotation);
            // Each box axis adds the part of its half extent that lies along `u`. A cube with half
            // extents 0.5 turned 45 degrees about y reaches about 0.707 along world x. `u` must
            // have unit length, or the box sum would scale with it while a sphere's radius would
            // not.
            return std::abs(glm::dot(m[0], u)) * halfExtents.x +
                   std::abs(glm::dot(m[1], u)) * halfExtents.y +
                   std::abs(glm::dot(m[2], u)) * halfExtents.z;
        }
        case ColliderShape::Sphere:
            return radius;
        case ColliderShape::Capsule:
            return std::abs(glm::dot(CapsuleAxis(), u)) * halfSegment + radius;
    }
    return radius;
}

bool ColliderGeometry::SweepStaysApart(const Vec3& motion, const ColliderGeometry& o,
                                       float gap) const {
    // A box's faces are the axes that part it from what lies beside it (a floor under a
    // capsule, a wall beside it); round shapes are parted on the world's axes.
    glm::mat3 axes{1.0f};
    // Between two boxes only the face axes of `o` are tried, so the answer can depend on which box
    // is the moving one.
    if (o.type == ColliderShape::Box)
        axes = glm::mat3_cast(o.rotation);
    else if (type == ColliderShape::Box)
        axes = glm::mat3_cast(rotation);
    const Vec3 d = center - o.center;
    for (int i = 0; i < 3; ++i) {
        const Vec3& u = axes[i];
        const float reach = ProjectedRadius(u) + o.ProjectedRadius(u) + gap;
        // The shadows' distance moves linearly with the motion: both ends on one side is the
        // whole way on that side.
        const float start = glm::dot(d, u);
        const float end = start + glm::dot(motion, u);
        // The side matters as well as the distance. With a reach of 1.5, going from 3 to 2 stays
        // apart, but going from 3 to -3 passes through although both ends are beyond the reach.
        if ((start > reach && end > reach) || (start < -reach && end < -reach)) return true;
    }
    return false;
}

bool ColliderGeometry::SweepOntoFace(const Vec3& motion, const ColliderGeometry& box, float inset,
                                     float& fraction, Vec3& normal, Vec3& point) const {
    if (type == ColliderShape::Box || box.type != ColliderShape::Box) return false;
    Vec3 a, b;
    float r = 0;
    Core(*this, a, b, r);
    // In the box's frame.
    const Quat inv = glm::inverse(box.rotation);
    // The core's ends are positions and need the box's centre taken off; the motion is a direction
    // and is only rotated.
    const Vec3 p0 = inv * (a - box.center), p1 = inv * (b - box.center), m = inv * motion;
    const Vec3& h = box.halfExtents;
    // The box lies within all three slabs, so the shape meets it no sooner than it enters the
    // last of the slabs it starts outside of; if it then touches that face's flat, that is
    // where it meets the box.
    int face = -1;
    float sign = 0, when = -1;
    for (int i = 0; i < 3; ++i) {
        const float low = std::min(p0[i], p1[i]) - r, high = std::max(p0[i], p1[i]) + r;
        float s = 0, gap = 0;
        if (low > h[i]) {
            s = 1;
            gap = low - h[i];
        } else if (high < -h[i]) {
            s = -1;
            gap = -h[i] - high;
        } else {
            // The shape already overlaps this slab, so the slab sets no moment of entry. If this
            // holds for all three, `face` stays -1 and the result is false.
            continue;
        }
        const float closing = -s * m[i];
        if (!(closing > 0)) return false;  // never enters this slab
        // The fraction of the motion at which the gap closes. A sphere of radius 0.5 centred 3
        // above the middle of a floor of half height 1 has a gap of 1.5; moving down by 3 closes
        // it at 0.5.
        const float t = gap / closing;
        if (t > when) {
            when = t;
            face = i;
            sign = s;
        }
    }
    if (face < 0 || when > 1) return false;
    // The shape's points nearest the face at that moment: one end of the core, or the whole
    // core when it lies along the face.
    const float e0 = sign * p0[face], e1 = sign * p1[face];
    // The sign makes the smaller value the end nearer the face on either side of the box. Ends
    // within 0.001 of each other count as lying along it. A tilted core puts its nearer end in
    // both slots of `ends`, so the loop below serves both cases.
    const bool along = std::abs(e0 - e1) <= 1e-3f;
    const Vec3 lo = e0 <= e1 ? p0 : p1;
    const Vec3 ends[2] = {along ? p0 : lo, along ? p1 : lo};
    const int j = (face + 1) % 3, k = (face + 2) % 3;
    Vec3 met{0, 0, 0};
    for (const Vec3& end : ends) {
        const Vec3 at = end + m * when;
        // Every touching end must land on the flat, at least `inset` from the edges; a core with
        // one end over the rim is left undecided.
        if (std::abs(at[j]) > h[j] - inset || std::abs(at[k]) > h[k] - inset) return false;
        // Two halves add up to the middle of a core lying along the face, or to the single nearer
        // end when both slots hold it.
        met += at * 0.5f;
    }
    // The sum is still on the core, a radius away from the box; this puts the point on the face
    // itself.
    met[face] = sign * h[face];
    Vec3 n{0, 0, 0};
    n[face] = sign;
    fraction = when;
    normal = box.rotation * n;
    point = box.center + box.rotation * met;
    return true;
}

bool ColliderGeometry::SameDimensions(const ColliderGeometry& o) const {
    if (type != o.type) return false;
    // Only the sizes the type uses are compared, so leftover values in other fields do not count,
    // nor do position and rotation. The comparison is exact: the smallest change of size makes the
    // shapes differ.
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
