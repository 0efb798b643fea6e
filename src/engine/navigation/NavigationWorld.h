#pragma once
// The walkable mesh of the running scenes and the queries on it. Recast builds the mesh from
// every active, enabled `NavMeshWalkable` box; Detour answers projections and paths.
//
// The mesh is made of square tiles on a grid fixed in the world (`tileSize` cells a side, the
// corners seven cells off the origin in x and z). A tile is built only from the boxes that reach it
// or lie within the agents' radius of it, so a change rebuilds only the tiles under the box's old
// and new place; the rest of the mesh (and the agents' paths over it) stays as it was. A whole
// build (new settings, a new scene) builds its tiles on several threads when the machine has
// them; the tiles join the mesh in a fixed order, so the mesh is the same on any machine.
//
// Rebuild rule: anything that changes the geometry (a walkable added, removed, activated,
// deactivated, moved or resized) marks the world dirty. A dirty world rebuilds at the end of
// the frame, or earlier when a query needs the mesh, but never more than once within one frame:
// a change after that frame's build waits for the next one. Builds between frames (a test or
// loader setting up a scene) are not limited.
//
// Tiles made ahead of time: with a `NavTileStore`, a tile whose inputs (settings, place, boxes)
// the store holds byte for byte is taken from it instead of built; it is the same tile either
// way. The game bakes its levels' tiles into a store, so that its frames load tiles, not build
// them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace gw {

class NavMeshWalkable;
class NavTileStore;

// The mesh is built for one kind of agent; every agent walks the same mesh.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step an agent walks up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;       // horizontal voxel size (half the radius)
    float cellHeight = 0.1f;      // surfaces are placed up to this much too high
    float minRegionArea = 2.0f;   // square units: smaller islands are dropped
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    // Cells a side of a tile (8 to 512). Small tiles make a change cheap to rebuild, large ones
    // a level's start (fewer tiles to load and link); each tile also looks at a border of the
    // agents' radius and three cells more around it.
    int tileSize = 64;
};

// How a world uses its tile store.
enum class TileStoreUse {
    Take,    // a tile the store has is taken from it, the others are built
    Record,  // the same, and every tile built is added to the store (a bake)
    // Every tile is built, and one the store has is compared with the build: a stored tile that
    // differs (the build changed since the bake) is counted as stale and logged.
    Check,
};

struct NavMeshHit {
    Vec3 position{0, 0, 0};
    float distance = 0;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vec3> corners;  // start first, end last
    float Length() const;
};

class NavigationWorld : public EngineModule {
  public:
    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    const NavMeshBuildSettings& buildSettings() const { return settings_; }
    // Invalid values (non-positive sizes) are refused, logged.
    void SetBuildSettings(const NavMeshBuildSettings& s);

    // Brings the mesh up to date if the rule above allows it now.
    void EnsureUpToDate();
    bool dirty() const { return dirty_; }
    // A mesh with at least one walkable polygon.
    bool hasMesh() const { return polygons_ > 0; }
    int polygonCount() const { return polygons_; }
    // Increases at every build (agents re-plan when it changes).
    unsigned meshVersion() const { return version_; }
    int buildCount() const { return builds_; }
    // Tiles holding polygons now, and the tiles the last build made again (each counted once,
    // whether it came out empty or not).
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    int lastBuildTileCount() const { return lastBuildTiles_; }

    // Tiles from `store` where it has them (none: every tile is built); see TileStoreUse.
    void SetTileStore(std::shared_ptr<NavTileStore> store, TileStoreUse use = TileStoreUse::Take);
    // Tiles taken from the store, and tiles built, since the world began.
    long tilesFromStore() const { return storeHits_; }
    long tilesBuilt() const { return tilesBuilt_; }

    // The nearest point of the walkable surface within `maxDistance` of `point`.
    std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance);
    // The straight path between the walkable points nearest to `from` and `to`: Partial when `to`
    // cannot be reached (the path ends at the reachable point nearest to it).
    NavMeshPath CalculatePath(const Vec3& from, const Vec3& to);

    // Detour access for agents; null while there is no mesh.
    dtNavMeshQuery* query() { return hasMesh() ? query_.get() : nullptr; }
    const dtQueryFilter& filter() const { return *filter_; }
    // Nearest polygon within a box of half size `extents`; 0 when none.
    unsigned FindNearest(const Vec3& point, const Vec3& extents, Vec3* nearest) const;

    // Walkables, called by the component.
    void Register(NavMeshWalkable& w);
    void Unregister(NavMeshWalkable& w);
    // The walkable's box or kind changed: its tiles are rebuilt.
    void MarkChanged(NavMeshWalkable& w);
    // Everything is rebuilt.
    void MarkDirty() {
        dirty_ = true;
        full_ = true;
    }

    void EndOfFrame() override;
    // With a store, one line a scene of how many of its tiles were baked and how many built.
    void SceneUnloading(Scene& scene) override;

  private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct DataDeleter {
        void operator()(unsigned char* d) const;
    };
    // The cell size and tile grid the mesh is built on.
    struct Layout {
        float cellSize = 0;
        int tileCells = 0;
        int border = 0;  // cells around a tile that its build also looks at
        float tileWorld() const { return cellSize * static_cast<float>(tileCells); }
        // The grid's corner: a few cells off the origin, so that tile edges do not fall on
        // the whole and half units that levels are laid out on (agents walking exactly along
        // a tile edge would stand on two tiles at once).
        float origin() const { return cellSize * 7.0f; }
        // The first and last tile (along x or z) that a box from `lo` to `hi` reaches.
        void Reach(float lo, float hi, double& first, double& last) const;
        // The tiles, x0..x1 by z0..z1, that a box with these corners reaches.
        void ReachBox(const Vec3 (&corners)[8], double& x0, double& x1, double& z0,
                      double& z1) const;
    };
    struct TileBuild;

    static std::uint64_t TileKey(int x, int z);
    bool MayBuildNow() const;
    void Build();
    void CheckMoved();
    void Queue(NavMeshWalkable& w);
    // Takes the box's place in the tile index (old tiles dirty, new ones dirty).
    void Refresh(NavMeshWalkable& w);
    void AddToTiles(NavMeshWalkable& w);
    void RemoveFromTiles(NavMeshWalkable& w);
    Layout ChooseLayout() const;
    bool ResetMesh();
    void BuildTiles(std::vector<std::uint64_t>& keys);
    // Takes the job's tile from the store when the store has it.
    bool TakeFromStore(TileBuild& job, std::string_view keyPrefix);
    // The start of every tile's key: the settings' and the grid's bits.
    static std::string KeyPrefix(const NavMeshBuildSettings& s, const Layout& l);
    void InitQuery();

    Engine& engine_;
    NavMeshBuildSettings settings_;
    Layout layout_;
    std::vector<NavMeshWalkable*> walkables_;
    std::vector<NavMeshWalkable*> changed_;
    // The boxes that reach each tile (a tile and its border), in no particular order.
    std::unordered_map<std::uint64_t, std::vector<NavMeshWalkable*>> index_;
    std::vector<std::uint64_t> dirtyTiles_;
    // The tiles in the mesh and their polygon counts.
    std::unordered_map<std::uint64_t, int> tiles_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::shared_ptr<NavTileStore> store_;
    TileStoreUse storeUse_ = TileStoreUse::Take;
    long storeHits_ = 0;
    long tilesBuilt_ = 0;
    // Since the last scene's line.
    long sceneHits_ = 0;
    long sceneBuilt_ = 0;
    bool dirty_ = false;
    bool full_ = true;  // the next build starts the mesh afresh
    unsigned version_ = 0;
    int builds_ = 0;
    int polygons_ = 0;
    int lastBuildTiles_ = 0;
    int maxTiles_ = 0;
    int maxPolysPerTile_ = 0;
    unsigned serial_ = 0;
    float climb_ = 0;  // the built mesh's step height
    unsigned long long lastBuildFrame_ = ~0ULL;
    StructureStamp boxesStamp_;  // when the walkables' box colliders were last looked up
    // Threads the machine runs at once (asked once: asking reads a system file).
    unsigned hardware_ = 1;
};

}  // namespace gw
