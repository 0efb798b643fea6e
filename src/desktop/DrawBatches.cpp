#include "desktop/DrawBatches.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

#include "desktop/ShapeMesh.h"

namespace gw::desktop {
namespace {

struct Sorted {
    const ShapeDraw* shape;
    float distance;
    bool pointLit;
};

struct WorldBox {
    Vec3 lo{1e30f};
    Vec3 hi{-1e30f};
};

WorldBox BoxOf(const ShapeDraw& s) {
    const LocalBounds b = ShapeLocalBounds(s.kind);
    WorldBox w;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                          (i & 4) ? b.max.z : b.min.z};
        const Vec3 p = Vec3(s.model * glm::vec4(corner, 1.0f));
        w.lo = glm::min(w.lo, p);
        w.hi = glm::max(w.hi, p);
    }
    return w;
}

// How far a point is from the nearest point of the box (0 inside it): a floor the player
// stands on is nearer than a crate on it, whatever their centres.
float DistanceTo(const WorldBox& b, const Vec3& p) {
    return glm::length(glm::max(glm::max(b.lo - p, p - b.hi), Vec3(0.0f)));
}

bool InReachOfALight(const WorldBox& b, const std::vector<PointLightDraw>& lights) {
    return std::any_of(lights.begin(), lights.end(), [&](const PointLightDraw& l) {
        return l.intensity > 0 && DistanceTo(b, l.position) < l.range;
    });
}

ShapeInstance InstanceOf(const ShapeDraw& s) {
    ShapeInstance in{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) in.model[c * 4 + r] = s.model[c][r];
    const glm::mat3 m(s.model);
    // A shape scaled to nothing on an axis has no inverse; its own matrix keeps the normals
    // finite (they are normalised in the shader).
    const glm::mat3 n = std::abs(glm::determinant(m)) > 1e-12f ? glm::inverseTranspose(m) : m;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = n[c][r];
    const float color[4] = {s.color.r, s.color.g, s.color.b, s.color.a};
    const float glow[4] = {s.glowColor.r, s.glowColor.g, s.glowColor.b, s.glow};
    std::copy(std::begin(color), std::end(color), in.color);
    std::copy(std::begin(glow), std::end(glow), in.glow);
    in.surface[0] = s.emissive ? 1.0f : 0.0f;
    in.surface[1] = static_cast<float>(PatternFor(s));
    return in;
}

void AppendRuns(const std::vector<Sorted>& order, DrawBatches& out, std::vector<DrawRun>& runs) {
    for (const Sorted& s : order) {
        if (runs.empty() || runs.back().kind != s.shape->kind ||
            runs.back().pointLit != s.pointLit ||
            runs.back().first + runs.back().count != out.instances.size())
            runs.push_back({s.shape->kind, out.instances.size(), 0, s.pointLit});
        out.instances.push_back(InstanceOf(*s.shape));
        ++runs.back().count;
    }
}

}  // namespace

SurfacePattern PatternFor(const ShapeDraw& shape) {
    // The grid rules flat faces; on round shapes it would bend into a ball's seams.
    if (shape.emissive || (shape.kind != ShapeKind::Box && shape.kind != ShapeKind::Plane))
        return SurfacePattern::Plain;
    switch (shape.role) {
        case ShapeRole::Scenery:
        case ShapeRole::Floor:
        case ShapeRole::Wall:
            return SurfacePattern::World;
        case ShapeRole::Door:
        case ShapeRole::Mechanism:
            return SurfacePattern::Own;
        case ShapeRole::Item:
        case ShapeRole::Enemy:
        case ShapeRole::Player:
        case ShapeRole::Trigger:
            return SurfacePattern::Plain;
    }
    return SurfacePattern::Plain;
}

bool InView(const ShapeDraw& shape, const glm::mat4& viewProj) {
    const LocalBounds b = ShapeLocalBounds(shape.kind);
    const glm::mat4 m = viewProj * shape.model;
    // Outside when all eight corners lie beyond one of the six planes of the clip volume.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c = m * glm::vec4((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                          (i & 4) ? b.max.z : b.min.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

void BuildDrawBatches(const std::vector<ShapeDraw>& shapes, const glm::mat4& viewProj,
                      const Vec3& eye, const std::vector<PointLightDraw>& lights,
                      DrawBatches& out) {
    out.instances.clear();
    out.opaque.clear();
    out.translucent.clear();
    out.culled = 0;
    std::vector<Sorted> opaque, translucent;
    opaque.reserve(shapes.size());
    for (const ShapeDraw& s : shapes) {
        if (!InView(s, viewProj)) {
            ++out.culled;
            continue;
        }
        const WorldBox box = BoxOf(s);
        if (s.color.a < 0.999f)
            translucent.push_back({&s, DistanceTo(box, eye), !lights.empty()});
        else
            opaque.push_back(
                {&s, DistanceTo(box, eye), !s.emissive && InReachOfALight(box, lights)});
    }
    // Grouped by primitive and by the lights they need (one call each), nearest first within a
    // group.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Sorted& a, const Sorted& b) {
        if (a.pointLit != b.pointLit) return b.pointLit;
        if (a.shape->kind != b.shape->kind) return a.shape->kind < b.shape->kind;
        return a.distance < b.distance;
    });
    // Blended over what is behind them: farthest first, whatever the primitive.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
    out.instances.reserve(opaque.size() + translucent.size());
    AppendRuns(opaque, out, out.opaque);
    AppendRuns(translucent, out, out.translucent);
}

}  // namespace gw::desktop
