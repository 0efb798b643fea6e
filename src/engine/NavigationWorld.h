#pragma once
// The walkable mesh of the running scenes and the queries on it. Recast builds one mesh from
// every active, enabled `NavMeshWalkable` box; Detour answers projections and paths.
//
// Rebuild rule: anything that changes the geometry (a walkable added, removed, activated,
// deactivated, moved or resized) marks the world dirty. A dirty world rebuilds at the end of
// the frame, or earlier when a query needs the mesh, but never more than once within one frame:
// a change after that frame's build waits for the next one. Builds between frames (a test or
// loader setting up a scene) are not limited.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace gw {

class NavMeshWalkable;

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
    bool hasMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygons_; }
    // Increases at every build (agents re-plan when it changes).
    unsigned meshVersion() const { return version_; }
    int buildCount() const { return builds_; }

    // The nearest point of the walkable surface within `maxDistance` of `point`.
    std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance);
    // The straight path between the walkable points nearest to `from` and `to`: Partial when `to`
    // cannot be reached (the path ends at the reachable point nearest to it).
    NavMeshPath CalculatePath(const Vec3& from, const Vec3& to);

    // Detour access for agents; null while there is no mesh.
    dtNavMeshQuery* query() { return mesh_ ? query_.get() : nullptr; }
    const dtQueryFilter& filter() const { return *filter_; }
    // Nearest polygon within a box of half size `extents`; 0 when none.
    unsigned FindNearest(const Vec3& point, const Vec3& extents, Vec3* nearest) const;

    // Walkables, called by the component.
    void Register(NavMeshWalkable& w);
    void Unregister(NavMeshWalkable& w);
    void MarkDirty() { dirty_ = true; }

    void EndOfFrame() override;

  private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    bool MayBuildNow() const;
    void Build();
    void CheckMoved();

    Engine& engine_;
    NavMeshBuildSettings settings_;
    std::vector<NavMeshWalkable*> walkables_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    bool dirty_ = false;
    unsigned version_ = 0;
    int builds_ = 0;
    int polygons_ = 0;
    float climb_ = 0;  // the built mesh's step height
    unsigned long long lastBuildFrame_ = ~0ULL;
};

}  // namespace gw
