#include "desktop/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace gw::desktop {
namespace {

using math::kPi;

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void AddTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c}) m.vertices.push_back({p, n});
    for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Corners ordered so that cross(b - a, c - a) points along the face's normal.
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // back (-Z)
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // front (+Z)
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    return m;
}

MeshData Plane() {
    MeshData m;
    const float h = 5.0f;
    AddQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return m;
}

// A surface of revolution about Y: rings of (radius, y, normal) profiles, joined ring to ring.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;  // (outward, up) in the profile's plane
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back(
                {{p.radius * cx, p.y, p.radius * cz},
                 math::Normalized({p.normal.x * cx, p.normal.y, p.normal.x * cz})});
        }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + r * ring + s, b = a + 1;
            const std::uint32_t c = a + ring, d = c + 1;
            // Profiles run bottom to top and the angle grows from +Z towards +X, so this order
            // keeps the triangles' winding normal pointing outwards.
            for (std::uint32_t i : {a, d, c, a, b, d}) m.indices.push_back(i);
        }
    }
}

void Disc(MeshData& m, float y, float radius, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        if (up)
            for (std::uint32_t i : {centre, a, b}) m.indices.push_back(i);
        else
            for (std::uint32_t i : {centre, b, a}) m.indices.push_back(i);
    }
}

// A cap of a sphere of radius r centred at height cy: from the equator to a pole.
void HemisphereProfile(std::vector<ProfilePoint>& out, float r, float cy, bool top, int rings) {
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        // Bottom cap: from the pole (-90 deg) up to the equator; top: equator to pole.
        const float lat = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        out.push_back({r * std::cos(lat), cy + r * std::sin(lat), {std::cos(lat), std::sin(lat)}});
    }
}

MeshData Sphere(int segments) {
    MeshData m;
    const int rings = std::max(segments / 2, 4);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float lat = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back(
            {0.5f * std::cos(lat), 0.5f * std::sin(lat), {std::cos(lat), std::sin(lat)}});
    }
    Revolve(m, profile, segments);
    return m;
}

MeshData Capsule(int segments) {
    MeshData m;
    const int rings = std::max(segments / 4, 3);
    std::vector<ProfilePoint> profile;
    HemisphereProfile(profile, 0.5f, -0.5f, false, rings);
    HemisphereProfile(profile, 0.5f, 0.5f, true, rings);
    Revolve(m, profile, segments);
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    Revolve(m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, segments);
    Disc(m, 1, 0.5f, true, segments);
    Disc(m, -1, 0.5f, false, segments);
    return m;
}

// A cone standing on its base: 1 across at y -0.5, its point at y 0.5.
MeshData Cone(int segments) {
    MeshData m;
    // The side's normal leans up by the slope: across 0.5 for a rise of 1.
    const Vec2 n = glm::normalize(Vec2{1.0f, 0.5f});
    Revolve(m, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}}, segments);
    Disc(m, -0.5f, 0.5f, false, segments);
    return m;
}

// A ring lying flat: 1 across, its tube 0.25 thick.
MeshData Torus(int segments) {
    MeshData m;
    constexpr float kRing = 0.375f, kTube = 0.125f;
    const int around = std::max(segments / 2, 6);
    std::vector<ProfilePoint> profile;
    // Once round the tube, from its bottom over the outside, the top and the inside.
    for (int i = 0; i <= around; ++i) {
        const float v = -kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
        profile.push_back(
            {kRing + kTube * std::cos(v), kTube * std::sin(v), {std::cos(v), std::sin(v)}});
    }
    Revolve(m, profile, segments);
    return m;
}

// A wedge in the unit box: the bottom and the back (-Z) are full faces, the slope runs from the
// back's top edge down to the bottom's front edge.
MeshData Wedge() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // back
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h},
            math::Normalized(Vec3{0, 1, 1}));                            // slope
    AddTriangle(m, {h, -h, -h}, {h, h, -h}, {h, -h, h}, {1, 0, 0});      // right
    AddTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, -h}, {-1, 0, 0});  // left
    return m;
}

// A half sphere 1 across on its flat side: from y -0.25 to its top at 0.25.
MeshData Dome(int segments) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    HemisphereProfile(profile, 0.5f, -0.25f, true, std::max(segments / 4, 3));
    Revolve(m, profile, segments);
    Disc(m, -0.25f, 0.5f, false, segments);
    return m;
}

}  // namespace

Vec3 ShapeExtent(ShapeKind kind) {
    const LocalBounds b = ShapeLocalBounds(kind);
    return b.max - b.min;
}

MeshData BuildShapeMesh(ShapeKind kind, int segments) {
    segments = std::clamp(segments, 6, 128);
    switch (kind) {
        case ShapeKind::Box:
            return Box();
        case ShapeKind::Sphere:
            return Sphere(segments);
        case ShapeKind::Capsule:
            return Capsule(segments);
        case ShapeKind::Cylinder:
            return Cylinder(segments);
        case ShapeKind::Plane:
            return Plane();
        case ShapeKind::Cone:
            return Cone(segments);
        case ShapeKind::Torus:
            return Torus(segments);
        case ShapeKind::Wedge:
            return Wedge();
        case ShapeKind::Dome:
            return Dome(segments);
    }
    return Box();
}

LocalBounds ShapeLocalBounds(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
        case ShapeKind::Sphere:
        case ShapeKind::Cone:
        case ShapeKind::Wedge:
            return {};
        case ShapeKind::Capsule:
        case ShapeKind::Cylinder:
            return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case ShapeKind::Plane:
            return {{-5, 0, -5}, {5, 0, 5}};
        case ShapeKind::Torus:
            return {{-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}};
        case ShapeKind::Dome:
            return {{-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}};
    }
    return {};
}

}  // namespace gw::desktop
