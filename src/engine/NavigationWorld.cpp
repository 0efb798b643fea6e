#include "engine/NavigationWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/NavMeshWalkable.h"

namespace gw {
namespace {

constexpr unsigned short kWalkFlag = 1;
// Searches (path plans) use one node per polygon they reach: a pool for every polygon of the
// level, up to this many, keeps the search's memory small and warm on small levels.
constexpr int kMaxQueryNodes = 4096;
constexpr int kMinQueryNodes = 64;
// Nearest-point lookups over a wide box first try a small box about the point: most points lie
// on or right by the walkable surface, and the small box has a handful of candidate polygons
// where the wide one can have dozens. Its half size across; upwards it is the step height more.
constexpr float kProbeExtent = 1.0f;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 128;
// A build over more cells than this coarsens its cells instead of stalling the frame.
constexpr double kMaxCells = 4.0e6;

template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast reports through a context; route its errors to the game's log.
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::Error("Navigation build: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// The six faces of a box whose corners come bottom face first: (-x-z, +x-z, -x+z, +x+z).
constexpr std::array<std::array<int, 4>, 6> kFaces{{
    {4, 5, 7, 6},  // top
    {0, 2, 3, 1},  // bottom
    {0, 1, 5, 4},  // -z
    {2, 6, 7, 3},  // +z
    {0, 4, 6, 2},  // -x
    {1, 3, 7, 5},  // +x
}};

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

float NavMeshPath::Length() const {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
    return len;
}

void NavigationWorld::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavigationWorld::NavigationWorld(Engine& engine)
    : engine_(engine), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() {
    for (NavMeshWalkable* w : walkables_) w->world_ = nullptr;
}

void NavigationWorld::SetBuildSettings(const NavMeshBuildSettings& s) {
    const bool ok = s.agentRadius >= 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 &&
                    s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.cellSize > 0 &&
                    s.cellHeight > 0 && s.minRegionArea >= 0 && s.edgeMaxLength >= 0 &&
                    s.edgeMaxError > 0;
    if (!ok) {
        Log::Warning("Navigation build settings refused (non-positive or out-of-range value)");
        return;
    }
    settings_ = s;
    dirty_ = true;
}

void NavigationWorld::Register(NavMeshWalkable& w) {
    if (w.world_ == this) return;
    w.world_ = this;
    w.seenVersion_ = w.transform().version();
    walkables_.push_back(&w);
    dirty_ = true;
}

void NavigationWorld::Unregister(NavMeshWalkable& w) {
    auto it = std::find(walkables_.begin(), walkables_.end(), &w);
    if (it == walkables_.end()) return;
    walkables_.erase(it);
    w.world_ = nullptr;
    dirty_ = true;
}

void NavigationWorld::CheckMoved() {
    for (NavMeshWalkable* w : walkables_) {
        const auto v = w->transform().version();
        const Vec3 size = w->boxSize();
        const Vec3 center = w->boxCenter();
        if (v != w->seenVersion_ || size != w->seenSize_ || center != w->seenCenter_) {
            w->seenVersion_ = v;
            w->seenSize_ = size;
            w->seenCenter_ = center;
            dirty_ = true;
        }
    }
}

bool NavigationWorld::MayBuildNow() const {
    return !engine_.inFrame() || lastBuildFrame_ != engine_.time().frameCount;
}

void NavigationWorld::EnsureUpToDate() {
    if (dirty_ && MayBuildNow()) Build();
}

void NavigationWorld::EndOfFrame() {
    CheckMoved();
    EnsureUpToDate();
}

void NavigationWorld::Build() {
    dirty_ = false;
    lastBuildFrame_ = engine_.inFrame() ? engine_.time().frameCount : ~0ULL;
    ++builds_;
    ++version_;
    mesh_.reset();
    polygons_ = 0;
    for (NavMeshWalkable* w : walkables_) {
        w->seenVersion_ = w->transform().version();
        w->seenSize_ = w->boxSize();
        w->seenCenter_ = w->boxCenter();
    }

    // Triangles of every box: upward faces of walkables within the slope limit are walkable,
    // everything else is solid and only blocks.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    bool anyWalkable = false;
    const float minUp = std::cos(settings_.agentMaxSlope * math::kDeg2Rad);
    for (NavMeshWalkable* w : walkables_) {
        Vec3 c[8];
        w->WorldCorners(c);
        if (!std::all_of(std::begin(c), std::end(c), Finite)) {
            Log::Warning("NavMeshWalkable on '{}' has a non-finite box; left out", w->name());
            continue;
        }
        Vec3 mid{0, 0, 0};
        for (const Vec3& p : c) mid += p * 0.125f;
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vec3& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
        for (const auto& f : kFaces) {
            Vec3 faceMid{0, 0, 0};
            for (int k : f) faceMid += c[k] * 0.25f;
            for (const auto& t :
                 {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
                Vec3 n = glm::cross(c[t[1]] - c[t[0]], c[t[2]] - c[t[0]]);
                const float len = glm::length(n);
                if (len <= 1e-12f) continue;  // a flat box: this face has no area
                n /= len;
                if (glm::dot(n, faceMid - mid) < 0) n = -n;
                const bool walk = w->walkable() && n.y >= minUp;
                anyWalkable = anyWalkable || walk;
                tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
                areas.push_back(walk ? RC_WALKABLE_AREA : RC_NULL_AREA);
            }
        }
    }
    if (!anyWalkable) return;

    const NavMeshBuildSettings& s = settings_;
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(areas.size());
    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nverts, bmin, bmax);
    bmax[1] += s.agentHeight;
    // Recast rounds surface heights up to its height grid; lifting the grid a hair keeps a
    // surface that lies on a grid line (a floor at a whole height) from rounding a cell up.
    bmin[1] += s.cellHeight * 1e-3f;

    float cs = s.cellSize;
    const double cells = double(bmax[0] - bmin[0]) * double(bmax[2] - bmin[2]) / (double(cs) * cs);
    if (cells > kMaxCells) {
        cs = static_cast<float>(cs * std::sqrt(cells / kMaxCells));
        Log::Warning("Navigation build: the walkable area is large; cells coarsened to {:.3f}", cs);
    }
    const float ch = s.cellHeight;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    const int minRegion = static_cast<int>(s.minRegionArea / (cs * cs));
    const int mergeRegion = 20 * 20;

    BuildContext ctx;
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch)) {
        Log::Error("Navigation build: out of memory for the height field");
        return;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              walkableClimb))
        return;
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
        return;
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return;
    if (!rcBuildDistanceField(&ctx, *chf)) return;
    if (!rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) return;

    ContoursPtr cset(rcAllocContourSet());
    if (!cset ||
        !rcBuildContours(&ctx, *chf, s.edgeMaxError, static_cast<int>(s.edgeMaxLength / cs), *cset))
        return;
    if (cset->nconts == 0) return;  // everything eroded away: no mesh
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) return;
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.0f, ch * 1.0f, *dmesh)) return;
    if (pmesh->npolys == 0) return;

    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation build: the mesh data could not be made ({} polygons)",
                   pmesh->npolys);
        return;
    }
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("Navigation build: the mesh could not be set up");
        return;
    }
    const int nodes = std::clamp(static_cast<int>(std::bit_ceil(
                                     static_cast<unsigned>(std::max(1, 4 * (pmesh->npolys + 1))))),
                                 kMinQueryNodes, kMaxQueryNodes);
    if (dtStatusFailed(query_->init(mesh.get(), nodes))) {
        Log::Error("Navigation build: the query could not be set up");
        return;
    }
    mesh_ = std::move(mesh);
    polygons_ = pmesh->npolys;
    climb_ = s.agentMaxClimb;
}

unsigned NavigationWorld::FindNearest(const Vec3& point, const Vec3& extents, Vec3* nearest) const {
    if (!mesh_ || !Finite(point) || !Finite(extents)) return 0;
    dtPolyRef ref = 0;
    float out[3] = {point.x, point.y, point.z};
    const float c[3] = {point.x, point.y, point.z};
    const float e[3] = {extents.x, extents.y, extents.z};
    // The small box's answer is the wide box's whenever it is closer than anything outside the
    // small box can be: a polygon outside it is farther than the box's half size across, or (when
    // the point is over it) farther than its half height, less the step height that Detour
    // forgives over a polygon. The small box keeps the wide box's order of candidates, so ties
    // go the same way.
    const float probe[3] = {std::min(e[0], kProbeExtent), std::min(e[1], kProbeExtent + climb_),
                            std::min(e[2], kProbeExtent)};
    if (probe[0] < e[0] || probe[1] < e[1] || probe[2] < e[2]) {
        const float bound = std::min({probe[0], probe[2], probe[1] - climb_});
        if (bound > 0 &&
            dtStatusSucceed(query_->findNearestPoly(c, probe, filter_.get(), &ref, out)) && ref) {
            const Vec3 found{out[0], out[1], out[2]};
            const Vec3 d = found - point;
            if (glm::dot(d, d) <= bound * bound) {
                if (nearest) *nearest = found;
                return ref;
            }
        }
        ref = 0;
        out[0] = point.x;
        out[1] = point.y;
        out[2] = point.z;
    }
    if (dtStatusFailed(query_->findNearestPoly(c, e, filter_.get(), &ref, out)) || !ref) return 0;
    if (nearest) *nearest = Vec3{out[0], out[1], out[2]};
    return ref;
}

std::optional<NavMeshHit> NavigationWorld::SamplePosition(const Vec3& point, float maxDistance) {
    if (!(maxDistance >= 0) || !std::isfinite(maxDistance)) return std::nullopt;
    EnsureUpToDate();
    Vec3 nearest;
    if (!FindNearest(point, Vec3{maxDistance}, &nearest)) return std::nullopt;
    const float d = glm::length(nearest - point);
    if (d > maxDistance) return std::nullopt;
    return NavMeshHit{nearest, d};
}

NavMeshPath NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to) {
    EnsureUpToDate();
    NavMeshPath out;
    const Vec3 ext{2, settings_.agentHeight, 2};
    Vec3 a, b;
    const dtPolyRef ra = FindNearest(from, ext, &a);
    const dtPolyRef rb = FindNearest(to, ext, &b);
    if (!ra || !rb) return out;
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int npolys = 0;
    const dtStatus st = query_->findPath(ra, rb, glm::value_ptr(a), glm::value_ptr(b),
                                         filter_.get(), polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return out;
    Vec3 end = b;
    if (polys[static_cast<size_t>(npolys - 1)] != rb)
        query_->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], glm::value_ptr(b),
                                   glm::value_ptr(end), nullptr);
    std::array<float, kMaxCorners * 3> pts{};
    int n = 0;
    query_->findStraightPath(glm::value_ptr(a), glm::value_ptr(end), polys.data(), npolys,
                             pts.data(), nullptr, nullptr, &n, kMaxCorners);
    for (int i = 0; i < n; ++i)
        out.corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    const bool partial =
        dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(npolys - 1)] != rb;
    out.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return out;
}

}  // namespace gw
