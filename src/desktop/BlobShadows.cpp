#include "desktop/BlobShadows.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "desktop/ShapeMesh.h"

namespace gw::desktop {
namespace {

// The darkness under a caster standing on its ground; floating casters fade from it.
constexpr float kDarkness = 0.55f;
// The disc is wider than the caster, so its soft rim shows around the feet.
constexpr float kSpread = 1.6f;

struct WorldBox {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

WorldBox BoundsOf(const ShapeDraw& s) {
    const LocalBounds b = ShapeLocalBounds(s.kind);
    WorldBox w;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                          (i & 4) ? b.max.z : b.min.z};
        w.Add(Vec3(s.model * glm::vec4(corner, 1.0f)));
    }
    return w;
}

// A level surface a shadow can land on, with what the downward ray test needs.
struct Receiver {
    WorldBox box;
    glm::mat4 toLocal;
    LocalBounds local;
    const ShapeDraw* shape;
};

struct GroundHit {
    float distance;
    Vec3 normal;
};

// The first face of the receiver's box that a ray down from `from` enters, within `reach`.
std::optional<GroundHit> HitDown(const Receiver& r, const Vec3& from, float reach) {
    const Vec3 o = Vec3(r.toLocal * glm::vec4(from, 1.0f));
    const Vec3 d = Vec3(r.toLocal * glm::vec4(0, -1, 0, 0));
    float enter = -std::numeric_limits<float>::max();
    float leave = std::numeric_limits<float>::max();
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-8f) {
            if (o[a] < r.local.min[a] || o[a] > r.local.max[a]) return std::nullopt;
            continue;
        }
        float t0 = (r.local.min[a] - o[a]) / d[a];
        float t1 = (r.local.max[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        leave = std::min(leave, t1);
    }
    // A ray that starts inside the box (a caster sunk into a counter) finds no top to land on.
    if (axis < 0 || enter > leave || enter < 0 || enter > reach) return std::nullopt;
    Vec3 n{0, 0, 0};
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    const Vec3 world = math::Normalized(glm::inverseTranspose(glm::mat3(r.shape->model)) * n);
    return GroundHit{enter, world};
}

}  // namespace

bool CastsBlobShadow(ShapeRole role) {
    return role == ShapeRole::Item || role == ShapeRole::Enemy || role == ShapeRole::Player;
}

bool TakesBlobShadow(const ShapeDraw& shape) {
    return !CastsBlobShadow(shape.role) && shape.role != ShapeRole::Trigger &&
           shape.color.a >= 0.999f;
}

std::vector<BlobShadowDraw> FindBlobShadows(const std::vector<ShapeDraw>& shapes,
                                            const std::vector<ShadowCaster>& casters) {
    std::vector<BlobShadowDraw> out;
    if (casters.empty()) return out;
    std::vector<Receiver> receivers;
    for (const ShapeDraw& s : shapes) {
        if (!TakesBlobShadow(s)) continue;
        const float det = glm::determinant(glm::mat3(s.model));
        if (std::abs(det) < 1e-12f) {
            // A flat shape (a floor plane, a box scaled to nothing on one axis) has no inverse;
            // its box is enough to land on when it lies level.
            const WorldBox b = BoundsOf(s);
            if (b.max.y - b.min.y > 1e-4f) continue;
        }
        receivers.push_back({BoundsOf(s), glm::inverse(s.model), ShapeLocalBounds(s.kind), &s});
    }
    struct Found {
        BlobShadowDraw draw;
        Vec3 casterCentre;
    };
    std::vector<Found> found;
    for (const ShadowCaster& c : casters) {
        WorldBox body;
        for (size_t i = c.first; i < std::min(c.last, shapes.size()); ++i)
            if (CastsBlobShadow(shapes[i].role)) {
                const WorldBox b = BoundsOf(shapes[i]);
                body.Add(b.min);
                body.Add(b.max);
            }
        if (body.empty()) continue;
        const Vec3 centre = (body.min + body.max) * 0.5f;
        const float halfHeight = (body.max.y - body.min.y) * 0.5f;
        const float radius = 0.5f * std::max(body.max.x - body.min.x, body.max.z - body.min.z);
        if (radius < 0.01f) continue;
        const float reach = halfHeight + kBlobShadowReach;
        std::optional<GroundHit> best;
        for (const Receiver& r : receivers) {
            if (centre.x < r.box.min.x || centre.x > r.box.max.x || centre.z < r.box.min.z ||
                centre.z > r.box.max.z || r.box.max.y > centre.y + 1e-3f)
                continue;
            std::optional<GroundHit> hit;
            if (std::abs(glm::determinant(glm::mat3(r.shape->model))) < 1e-12f)
                hit = GroundHit{centre.y - r.box.max.y, {0, 1, 0}};
            else
                hit = HitDown(r, centre, reach);
            if (hit && hit->distance <= reach && (!best || hit->distance < best->distance))
                best = hit;
        }
        // Nothing under it within reach, or ground too steep to read as a floor.
        if (!best || best->normal.y < 0.5f) continue;
        const float gap = std::max(best->distance - halfHeight, 0.0f);
        const float fade = 1.0f - gap / kBlobShadowReach;
        BlobShadowDraw d;
        d.position = centre - Vec3{0, best->distance, 0};
        d.normal = best->normal;
        d.radius = radius * kSpread * (0.6f + 0.4f * fade);
        d.strength = kDarkness * fade * fade;
        found.push_back({d, centre});
    }
    // Overlapping shadows on one surface become one, so parts never stack into a darker patch.
    std::vector<bool> merged(found.size(), false);
    for (size_t i = 0; i < found.size(); ++i) {
        if (merged[i]) continue;
        BlobShadowDraw d = found[i].draw;
        for (size_t j = i + 1; j < found.size(); ++j) {
            if (merged[j]) continue;
            const BlobShadowDraw& e = found[j].draw;
            const Vec3 gap = e.position - d.position;
            const float apart = std::hypot(gap.x, gap.z);
            // One disc's middle inside the other: the parts of a figure with no shape at its
            // top, or an item held against a character.
            if (std::abs(gap.y) > 0.05f || apart > std::max(d.radius, e.radius)) continue;
            // The disc that covers both, as dark as the darker.
            const float r = std::max({d.radius, e.radius, (apart + d.radius + e.radius) * 0.5f});
            const float k = apart > 1e-6f ? (r - d.radius) / apart : 0.0f;
            d.position = d.position + gap * std::clamp(k, 0.0f, 1.0f);
            d.radius = r;
            d.strength = std::max(d.strength, e.strength);
            merged[j] = true;
        }
        out.push_back(d);
    }
    return out;
}

}  // namespace gw::desktop
