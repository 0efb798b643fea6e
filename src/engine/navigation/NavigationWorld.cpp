#include "engine/navigation/NavigationWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/physics/BoxCollider.h"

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
// A mesh over more tiles than this coarsens its cells instead of stalling the frame; a tile
// count of this size leaves nine bits of each polygon reference for the polygons of a tile.
constexpr int kMaxTiles = 6000;
// Tile coordinates stay well inside 32 bits.
constexpr double kMaxTileCoord = 1 << 28;
constexpr int kMinTileCells = 8;
constexpr int kMaxTileCells = 512;
// Threads for a build of many tiles (one tile or more each).
constexpr size_t kMaxBuildThreads = 16;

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

// Recast reports through a context; its errors are kept for the game's log, which the
// building thread writes once the tile is done (tiles may be built on worker threads).
class BuildContext : public rcContext {
  public:
    explicit BuildContext(std::vector<std::string>& errors) : rcContext(true), errors_(errors) {
        enableTimer(false);
    }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors_.emplace_back(msg, static_cast<size_t>(len));
    }

  private:
    std::vector<std::string>& errors_;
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
void NavigationWorld::DataDeleter::operator()(unsigned char* d) const {
    dtFree(d);
}

NavigationWorld::NavigationWorld(Engine& engine)
    : engine_(engine),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()),
      hardware_(std::thread::hardware_concurrency()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() {
    for (NavMeshWalkable* w : walkables_) w->world_ = nullptr;
}

void NavigationWorld::SetBuildSettings(const NavMeshBuildSettings& s) {
    const bool ok =
        s.agentRadius >= 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 && s.agentMaxSlope > 0 &&
        s.agentMaxSlope < 90 && s.cellSize > 0 && s.cellHeight > 0 && s.minRegionArea >= 0 &&
        s.edgeMaxLength >= 0 && s.edgeMaxError > 0 && s.tileSize >= kMinTileCells &&
        s.tileSize <= kMaxTileCells && std::isfinite(s.agentRadius) &&
        std::isfinite(s.agentHeight) && std::isfinite(s.cellSize) && std::isfinite(s.cellHeight);
    if (!ok) {
        Log::Warning("Navigation build settings refused (non-positive or out-of-range value)");
        return;
    }
    settings_ = s;
    MarkDirty();
}

std::uint64_t NavigationWorld::TileKey(int x, int z) {
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(z);
}

void NavigationWorld::Register(NavMeshWalkable& w) {
    if (w.world_ == this) return;
    w.world_ = this;
    w.serial_ = ++serial_;
    w.tiles_[0] = 1;
    w.tiles_[2] = 0;
    w.queued_ = false;
    // Registered by an enabled component, which leaves the structure version as it is.
    w.seenBox_ = w.gameObject().GetComponent<BoxCollider>();
    walkables_.push_back(&w);
    Queue(w);
}

void NavigationWorld::Unregister(NavMeshWalkable& w) {
    auto it = std::find(walkables_.begin(), walkables_.end(), &w);
    if (it == walkables_.end()) return;
    walkables_.erase(it);
    if (w.queued_) std::erase(changed_, &w);
    w.queued_ = false;
    RemoveFromTiles(w);
    w.world_ = nullptr;
    dirty_ = true;
}

void NavigationWorld::MarkChanged(NavMeshWalkable& w) {
    if (w.world_ == this) Queue(w);
}

void NavigationWorld::Queue(NavMeshWalkable& w) {
    dirty_ = true;
    if (w.queued_) return;
    w.queued_ = true;
    changed_.push_back(&w);
}

void NavigationWorld::CheckMoved() {
    // Every box is looked at every frame, so this stays a version compare and, for a box that
    // is its object's collider, two vector compares; anything else is the box's own setters'
    // business (they queue it themselves). Which object carries a box collider changes only
    // with the scenes' structure, so those lookups are made again only then.
    if (!engine_.StructureUnchanged(boxesStamp_)) {
        for (NavMeshWalkable* w : walkables_)
            w->seenBox_ = w->gameObject().GetComponent<BoxCollider>();
        boxesStamp_ = engine_.structureStamp();
    }
    for (NavMeshWalkable* w : walkables_) {
        if (w->queued_) continue;
        if (w->transform().version() != w->seenVersion_) {
            Queue(*w);
            continue;
        }
        if (const BoxCollider* box = w->seenBox_) {
            if (box->size() != w->seenSize_ || box->center() != w->seenCenter_) Queue(*w);
        } else if (w->size_ != w->seenSize_ || w->center_ != w->seenCenter_) {
            Queue(*w);  // the collider went away: the marker's own box counts again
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

void NavigationWorld::SetTileStore(std::shared_ptr<NavTileStore> store, TileStoreUse use) {
    store_ = std::move(store);
    storeUse_ = use;
}

void NavigationWorld::SceneUnloading(Scene& scene) {
    if (!store_ || sceneHits_ + sceneBuilt_ == 0) return;
    Log::Info("Walkable mesh of scene '{}': {} tiles baked, {} built (not in the baked store)",
              scene.name(), sceneHits_, sceneBuilt_);
    sceneHits_ = sceneBuilt_ = 0;
}

namespace {

// Takes the box as it is now: its corners and kind, and what the frame checks compare with.
bool Capture(NavMeshWalkable& w, Vec3 (&corners)[8], Vec3& seenSize, Vec3& seenCenter,
             unsigned long long& seenVersion) {
    seenVersion = w.transform().version();
    seenSize = w.boxSize();
    seenCenter = w.boxCenter();
    w.WorldCorners(corners);
    return std::all_of(std::begin(corners), std::end(corners), Finite);
}

void CornerBounds(const Vec3 (&c)[8], Vec3& lo, Vec3& hi) {
    lo = hi = c[0];
    for (const Vec3& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

}  // namespace

void NavigationWorld::Refresh(NavMeshWalkable& w) {
    RemoveFromTiles(w);
    if (!Capture(w, w.builtCorners_, w.seenSize_, w.seenCenter_, w.seenVersion_)) {
        Log::Warning("NavMeshWalkable on '{}' has a non-finite box; left out", w.name());
        return;
    }
    w.builtWalkable_ = w.walkable();
    AddToTiles(w);
}

void NavigationWorld::Layout::Reach(float lo, float hi, double& first, double& last) const {
    const double t = tileWorld();
    // One cell more than the border, so that a box right on the border's edge is never missed
    // to rounding (a box too many only costs time: it is clipped away).
    const double reach = double(border + 1) * cellSize;
    first = std::floor((double(lo) - origin() - reach) / t);
    last = std::floor((double(hi) - origin() + reach) / t);
}

void NavigationWorld::Layout::ReachBox(const Vec3 (&corners)[8], double& x0, double& x1, double& z0,
                                       double& z1) const {
    Vec3 lo, hi;
    CornerBounds(corners, lo, hi);
    Reach(lo.x, hi.x, x0, x1);
    Reach(lo.z, hi.z, z0, z1);
}

void NavigationWorld::AddToTiles(NavMeshWalkable& w) {
    double x0, x1, z0, z1;
    layout_.ReachBox(w.builtCorners_, x0, x1, z0, z1);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxTiles || std::abs(x0) > kMaxTileCoord ||
        std::abs(x1) > kMaxTileCoord || std::abs(z0) > kMaxTileCoord ||
        std::abs(z1) > kMaxTileCoord) {
        full_ = true;  // the box outgrew the grid: the next build chooses a coarser one
        return;
    }
    w.tiles_[0] = static_cast<int>(x0);
    w.tiles_[1] = static_cast<int>(z0);
    w.tiles_[2] = static_cast<int>(x1);
    w.tiles_[3] = static_cast<int>(z1);
    for (int z = w.tiles_[1]; z <= w.tiles_[3]; ++z)
        for (int x = w.tiles_[0]; x <= w.tiles_[2]; ++x) {
            const std::uint64_t key = TileKey(x, z);
            index_[key].push_back(&w);
            dirtyTiles_.push_back(key);
        }
}

void NavigationWorld::RemoveFromTiles(NavMeshWalkable& w) {
    for (int z = w.tiles_[1]; z <= w.tiles_[3]; ++z)
        for (int x = w.tiles_[0]; x <= w.tiles_[2]; ++x) {
            const std::uint64_t key = TileKey(x, z);
            dirtyTiles_.push_back(key);
            auto it = index_.find(key);
            if (it == index_.end()) continue;
            std::erase(it->second, &w);
            if (it->second.empty()) index_.erase(it);
        }
    w.tiles_[0] = 1;
    w.tiles_[2] = 0;
}

NavigationWorld::Layout NavigationWorld::ChooseLayout() const {
    Layout l;
    l.cellSize = settings_.cellSize;
    l.tileCells = settings_.tileSize;
    // A very large walkable area coarsens its cells rather than grow past the tile budget.
    for (int attempt = 0; attempt < 64; ++attempt) {
        l.border = static_cast<int>(std::ceil(settings_.agentRadius / l.cellSize)) + 3;
        // The tiles a box reaches, for each box that has finite corners.
        const auto forEachReach = [&](auto&& fn) {
            for (const NavMeshWalkable* w : walkables_) {
                if (!std::all_of(std::begin(w->builtCorners_), std::end(w->builtCorners_), Finite))
                    continue;
                double x0, x1, z0, z1;
                l.ReachBox(w->builtCorners_, x0, x1, z0, z1);
                fn(x0, x1, z0, z1);
            }
        };
        double tiles = 0;
        forEachReach([&](double x0, double x1, double z0, double z1) {
            tiles += (x1 - x0 + 1) * (z1 - z0 + 1);
        });
        if (!(tiles > kMaxTiles)) return l;  // (overlapping boxes count twice: a safe guess)
        // Count the distinct tiles before giving up cells, as long as that is cheap.
        if (tiles <= 64.0 * kMaxTiles) {
            std::unordered_map<std::uint64_t, char> seen;
            forEachReach([&](double x0, double x1, double z0, double z1) {
                for (double z = z0; z <= z1; ++z)
                    for (double x = x0; x <= x1; ++x)
                        seen.emplace(TileKey(static_cast<int>(x), static_cast<int>(z)), 0);
            });
            if (seen.size() <= static_cast<size_t>(kMaxTiles)) return l;
            tiles = static_cast<double>(seen.size());
        }
        l.cellSize = static_cast<float>(l.cellSize * std::sqrt(tiles / kMaxTiles) * 1.02);
    }
    return l;
}

bool NavigationWorld::ResetMesh() {
    mesh_.reset();
    tiles_.clear();
    polygons_ = 0;
    const int wanted = static_cast<int>(index_.size() + index_.size() / 4 + 16);
    maxTiles_ = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(64, wanted))));
    const int tileBits = std::countr_zero(static_cast<unsigned>(maxTiles_));
    // Polygon references are 32 bits: tile, polygon and at least ten bits of salt.
    maxPolysPerTile_ = 1 << std::min(16, 22 - tileBits);
    dtNavMeshParams params{};
    params.orig[0] = params.orig[2] = layout_.origin();
    params.orig[1] = 0;
    params.tileWidth = params.tileHeight = layout_.tileWorld();
    params.maxTiles = maxTiles_;
    params.maxPolys = maxPolysPerTile_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("Navigation build: the mesh could not be set up");
        return false;
    }
    mesh_ = std::move(mesh);
    return true;
}

// One tile's build, independent of every other tile: it reads the boxes' captured corners
// only, so that tiles can be built side by side on several threads.
struct NavigationWorld::TileBuild {
    int x = 0, z = 0;
    std::vector<const NavMeshWalkable*> boxes;
    // Out.
    std::unique_ptr<unsigned char, DataDeleter> data;
    int dataSize = 0;
    int polys = 0;
    std::vector<std::string> errors;
    // The tile's inputs, exactly (with a store), whether the store gave its result, and (when
    // checking the store) the store's tile to compare the build with.
    std::string key;
    bool done = false;
    const NavTileStore::Tile* stored = nullptr;

    void Run(const NavMeshBuildSettings& s, const Layout& l);
    // Everything Run reads, as bytes: the settings and the grid (`prefix`, see KeyPrefix), the
    // tile's place and each box's kind and corners in the order Run takes them.
    void WriteKey(std::string_view prefix);
};

namespace {
template <class T>
char* PutBits(char* out, const T& v) {
    std::memcpy(out, &v, sizeof v);
    return out + sizeof v;
}
}  // namespace

std::string NavigationWorld::KeyPrefix(const NavMeshBuildSettings& s, const Layout& l) {
    std::string prefix;
    NavTileStore::AppendSettings(prefix, s);
    char grid[12];
    char* p = PutBits(grid, l.cellSize);
    p = PutBits(p, static_cast<std::int32_t>(l.tileCells));
    PutBits(p, static_cast<std::int32_t>(l.border));
    prefix.append(grid, sizeof grid);
    return prefix;
}

void NavigationWorld::TileBuild::WriteKey(std::string_view prefix) {
    constexpr size_t kBox = 1 + sizeof(float) * 3 * 8;
    key.resize(prefix.size() + 12 + boxes.size() * kBox);
    char* p = key.data();
    std::memcpy(p, prefix.data(), prefix.size());
    p += prefix.size();
    p = PutBits(p, static_cast<std::int32_t>(x));
    p = PutBits(p, static_cast<std::int32_t>(z));
    p = PutBits(p, static_cast<std::uint32_t>(boxes.size()));
    for (const NavMeshWalkable* w : boxes) {
        *p++ = w->builtWalkable_ ? 1 : 0;
        for (const Vec3& c : w->builtCorners_) {
            p = PutBits(p, c.x);
            p = PutBits(p, c.y);
            p = PutBits(p, c.z);
        }
    }
}

bool NavigationWorld::TakeFromStore(TileBuild& j, std::string_view prefix) {
    j.WriteKey(prefix);
    const NavTileStore::Tile* t = store_->Lookup(j.key);
    if (!t) return false;
    if (storeUse_ == TileStoreUse::Check) {
        j.stored = t;
        return true;
    }
    if (!t->data.empty()) {
        // A tile goes where its header says: one for another place is left to the build.
        dtMeshHeader header;
        std::memcpy(&header, t->data.data(), sizeof header);
        if (header.x != j.x || header.y != j.z) return false;
        // The mesh takes a copy and writes its links into it; the store's stays as made.
        auto* copy =
            static_cast<unsigned char*>(dtAlloc(static_cast<int>(t->data.size()), DT_ALLOC_PERM));
        if (!copy) return false;
        std::memcpy(copy, t->data.data(), t->data.size());
        j.data.reset(copy);
        j.dataSize = static_cast<int>(t->data.size());
        j.polys = t->polygons;
    }
    j.done = true;
    return true;
}

void NavigationWorld::TileBuild::Run(const NavMeshBuildSettings& s, const Layout& l) {
    // Triangles of every box: upward faces of walkables within the slope limit are walkable,
    // everything else is solid and only blocks.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    verts.reserve(boxes.size() * 24);
    tris.reserve(boxes.size() * 36);
    areas.reserve(boxes.size() * 12);
    bool anyWalkable = false;
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    const float minUp = std::cos(s.agentMaxSlope * math::kDeg2Rad);
    for (const NavMeshWalkable* w : boxes) {
        const Vec3(&c)[8] = w->builtCorners_;
        Vec3 mid{0, 0, 0};
        for (const Vec3& p : c) {
            mid += p * 0.125f;
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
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
                const bool walk = w->builtWalkable_ && n.y >= minUp;
                anyWalkable = anyWalkable || walk;
                tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
                areas.push_back(walk ? RC_WALKABLE_AREA : RC_NULL_AREA);
            }
        }
    }
    if (!anyWalkable) return;

    const float cs = l.cellSize;
    const float ch = s.cellHeight;
    const float tw = l.tileWorld();
    const int border = l.border;
    float bmin[3], bmax[3];
    const float o = l.origin();
    bmin[0] = o + static_cast<float>(x) * tw - static_cast<float>(border) * cs;
    bmin[2] = o + static_cast<float>(z) * tw - static_cast<float>(border) * cs;
    bmax[0] = o + static_cast<float>(x + 1) * tw + static_cast<float>(border) * cs;
    bmax[2] = o + static_cast<float>(z + 1) * tw + static_cast<float>(border) * cs;
    // Heights are counted from a grid of whole cell heights fixed in the world, so that every
    // tile rounds a surface the same way and neighbours meet. Recast rounds surface heights up
    // to its grid; lifting the grid a hair keeps a surface that lies on a grid line (a floor at
    // a whole height) from rounding a cell up.
    bmin[1] = (std::floor(minY / ch) - 1) * ch + ch * 1e-3f;
    bmax[1] = maxY + s.agentHeight;
    const int size = l.tileCells + 2 * border;
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    const int minRegion = static_cast<int>(s.minRegionArea / (cs * cs));
    const int mergeRegion = 20 * 20;
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(areas.size());

    BuildContext ctx(errors);
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, cs, ch)) {
        errors.emplace_back("out of memory for the height field");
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
    if (!rcBuildRegions(&ctx, *chf, border, minRegion, mergeRegion)) return;

    ContoursPtr cset(rcAllocContourSet());
    if (!cset ||
        !rcBuildContours(&ctx, *chf, s.edgeMaxError, static_cast<int>(s.edgeMaxLength / cs), *cset))
        return;
    if (cset->nconts == 0) return;  // everything eroded away: no polygons here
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
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* out = nullptr;
    if (!dtCreateNavMeshData(&params, &out, &dataSize)) {
        errors.push_back(fmt::format("the data of tile ({}, {}) could not be made ({} polygons)", x,
                                     z, pmesh->npolys));
        return;
    }
    data.reset(out);
    polys = pmesh->npolys;
}

void NavigationWorld::BuildTiles(std::vector<std::uint64_t>& keys) {
    std::sort(keys.begin(), keys.end(), [](std::uint64_t a, std::uint64_t b) {
        // Rows from south to north, each from west to east.
        const auto za = static_cast<std::int32_t>(a & 0xffffffffu);
        const auto zb = static_cast<std::int32_t>(b & 0xffffffffu);
        if (za != zb) return za < zb;
        return static_cast<std::int32_t>(a >> 32) < static_cast<std::int32_t>(b >> 32);
    });
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    lastBuildTiles_ = static_cast<int>(keys.size());

    std::vector<TileBuild> jobs(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        TileBuild& j = jobs[i];
        j.x = static_cast<std::int32_t>(keys[i] >> 32);
        j.z = static_cast<std::int32_t>(keys[i] & 0xffffffffu);
        if (auto it = index_.find(keys[i]); it != index_.end()) {
            j.boxes.assign(it->second.begin(), it->second.end());
            // The order of registration, whatever order the index holds them in.
            std::sort(j.boxes.begin(), j.boxes.end(),
                      [](const NavMeshWalkable* a, const NavMeshWalkable* b) {
                          return a->serial_ < b->serial_;
                      });
        }
    }

    // A tile the store holds is taken from it; only the others are built.
    if (store_) {
        const std::string prefix = KeyPrefix(settings_, layout_);
        for (TileBuild& j : jobs)
            if (!j.boxes.empty() && TakeFromStore(j, prefix)) {
                ++storeHits_;
                ++sceneHits_;
            }
    }

    // Tiles are independent: many of them are shared out over worker threads, which take the
    // next unbuilt one until none is left. The results are added below in the sorted order.
    const size_t busy = static_cast<size_t>(std::count_if(
        jobs.begin(), jobs.end(), [](const TileBuild& j) { return !j.boxes.empty() && !j.done; }));
    const size_t workers =
        hardware_ <= 1 ? 1 : std::min<size_t>({hardware_, kMaxBuildThreads, busy});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1))
            if (!jobs[i].boxes.empty() && !jobs[i].done) jobs[i].Run(settings_, layout_);
    };
    if (busy == 0) {
        // Everything came from the store.
    } else if (workers <= 1) {
        work();
    } else {
        std::vector<std::jthread> threads;
        threads.reserve(workers - 1);
        for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
        work();
    }  // the threads join here

    for (TileBuild& j : jobs) {
        for (const std::string& e : j.errors) Log::Error("Navigation build: {}", e);
        if (!j.boxes.empty() && !j.done) {
            ++tilesBuilt_;
            ++sceneBuilt_;
            // Kept or compared as the build made it, before the mesh writes its links into it.
            const std::span<const unsigned char> built{
                j.data.get(), static_cast<size_t>(j.data ? j.dataSize : 0)};
            if (storeUse_ == TileStoreUse::Record && j.errors.empty())
                store_->Add(j.key, built, j.data ? j.polys : 0);
            if (j.stored && !std::equal(built.begin(), built.end(), j.stored->data.begin(),
                                        j.stored->data.end())) {
                store_->NoteStale();
                Log::Warning("Navigation build: the baked tile ({}, {}) differs from its build",
                             j.x, j.z);
            }
        }
        const std::uint64_t key = TileKey(j.x, j.z);
        if (auto it = tiles_.find(key); it != tiles_.end()) {
            mesh_->removeTile(mesh_->getTileRefAt(j.x, j.z, 0), nullptr, nullptr);
            polygons_ -= it->second;
            tiles_.erase(it);
        }
        if (!j.data) continue;
        if (j.polys > maxPolysPerTile_) {
            Log::Error("Navigation build: tile ({}, {}) has {} polygons, more than {}; left out",
                       j.x, j.z, j.polys, maxPolysPerTile_);
            continue;
        }
        if (dtStatusFailed(
                mesh_->addTile(j.data.get(), j.dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            Log::Error("Navigation build: tile ({}, {}) could not join the mesh", j.x, j.z);
            continue;
        }
        static_cast<void>(j.data.release());  // the mesh owns it now
        tiles_.emplace(key, j.polys);
        polygons_ += j.polys;
    }
}

void NavigationWorld::InitQuery() {
    const int nodes = std::clamp(
        static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(1, 4 * (polygons_ + 1))))),
        kMinQueryNodes, kMaxQueryNodes);
    if (dtStatusFailed(query_->init(mesh_.get(), nodes))) {
        Log::Error("Navigation build: the query could not be set up");
        mesh_.reset();
        tiles_.clear();
        polygons_ = 0;
    }
}

void NavigationWorld::Build() {
    dirty_ = false;
    lastBuildFrame_ = engine_.inFrame() ? engine_.time().frameCount : ~0ULL;
    ++builds_;
    ++version_;
    lastBuildTiles_ = 0;
    if (!mesh_) full_ = true;

    if (!full_) {
        // Only the tiles under the changed boxes' old and new places are made again.
        const std::vector<NavMeshWalkable*> changed = std::move(changed_);
        changed_.clear();
        for (NavMeshWalkable* w : changed) {
            w->queued_ = false;
            Refresh(*w);
        }
        if (!full_) {
            std::sort(dirtyTiles_.begin(), dirtyTiles_.end());
            dirtyTiles_.erase(std::unique(dirtyTiles_.begin(), dirtyTiles_.end()),
                              dirtyTiles_.end());
            const auto added = std::count_if(dirtyTiles_.begin(), dirtyTiles_.end(), [&](auto k) {
                return index_.count(k) && !tiles_.count(k);
            });
            full_ = tiles_.size() + static_cast<size_t>(added) > static_cast<size_t>(maxTiles_);
        }
    }
    if (full_) {
        full_ = false;
        for (NavMeshWalkable* w : changed_) w->queued_ = false;
        changed_.clear();
        index_.clear();
        dirtyTiles_.clear();
        std::vector<char> finite(walkables_.size());
        for (size_t i = 0; i < walkables_.size(); ++i) {
            NavMeshWalkable& w = *walkables_[i];
            w.tiles_[0] = 1;
            w.tiles_[2] = 0;
            finite[i] = Capture(w, w.builtCorners_, w.seenSize_, w.seenCenter_, w.seenVersion_);
            w.builtWalkable_ = w.walkable();
            if (!finite[i])
                Log::Warning("NavMeshWalkable on '{}' has a non-finite box; left out", w.name());
        }
        layout_ = ChooseLayout();
        if (layout_.cellSize != settings_.cellSize)
            Log::Warning("Navigation build: the walkable area is large; cells coarsened to {:.3f}",
                         layout_.cellSize);
        for (size_t i = 0; i < walkables_.size(); ++i)
            if (finite[i]) AddToTiles(*walkables_[i]);
        full_ = false;  // the layout fits every box now
        if (!ResetMesh()) {
            dirtyTiles_.clear();
            return;
        }
        dirtyTiles_.clear();
        dirtyTiles_.reserve(index_.size());
        for (const auto& [key, boxes] : index_) dirtyTiles_.push_back(key);
    }
    std::vector<std::uint64_t> keys = std::move(dirtyTiles_);
    dirtyTiles_.clear();
    BuildTiles(keys);
    climb_ = settings_.agentMaxClimb;
    InitQuery();
}

unsigned NavigationWorld::FindNearest(const Vec3& point, const Vec3& extents, Vec3* nearest) const {
    if (!hasMesh() || !Finite(point) || !Finite(extents)) return 0;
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
