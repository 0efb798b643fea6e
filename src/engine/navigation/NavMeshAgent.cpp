/*
 * Walks an object over the walkable mesh. The path corridor holds the agent's position and the
 * polygons ahead of it, and the transform is written from it. Update, SetDestination and the path
 * queries of an enabled agent start with Sync, which binds the agent again after a mesh change or
 * an outside move. SetDestination then extends or replaces the path, and Update walks its corners,
 * turns the object and writes the transform. hasPath_ says the corridor leads somewhere;
 * hasTarget_ says target_ is to be planned for again after a rebind.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"

namespace gw {
namespace {

// Sizes both the corridor and the search buffer in Plan, because setCorridor copies the found
// polygons into the corridor. A longer route is cut off and treated as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 128;
constexpr unsigned kNoVersion = ~0u;
// How far from the agent (half box) a walkable point may be to put the agent on the mesh, and
// how far from a wanted destination.
const Vec3 kAgentExtents{1.0f, 2.0f, 1.0f};
const Vec3 kDestinationExtents{4.0f, 4.0f, 4.0f};
// A destination moved less than this along the surface (a chased player) extends the current
// path instead of planning anew, until the moves add up to `kMaxDrift`; then a fresh plan
// straightens whatever detours the extensions made.
constexpr float kNudgeDistance = 0.5f;
constexpr float kMaxDrift = 3.0f;
// Closer than this to the transform the agent last wrote, the transform has not been moved.
constexpr float kMovedEpsilon = 1e-3f;

}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(kMaxPathPolys);
}

// Defined where dtPathCorridor is a complete type, which the unique_ptr needs to delete it.
NavMeshAgent::~NavMeshAgent() = default;

NavigationWorld* NavMeshAgent::World() const {
    if (!gameObject().inScene()) return nullptr;
    // Modules live as long as their engine, and an object never changes engines.
    if (!world_) world_ = &engine().ModuleOrCreate<NavigationWorld>();
    return world_;
}

void NavMeshAgent::OnEnable() {
    onMesh_ = false;
    hasPath_ = false;
    hasTarget_ = false;
    // Forgets the mesh seen before. With onMesh_ false, the next Sync binds at the transform's
    // current position, not where the corridor last stood.
    meshVersion_ = kNoVersion;
    velocity_ = Vec3{0, 0, 0};
    currentSpeed_ = 0;
}

void NavMeshAgent::OnDisable() {
    // Must come before onMesh_ is cleared, since ClearPath resets the corridor only for an agent
    // on the mesh.
    ClearPath();
    hasTarget_ = false;
    onMesh_ = false;
    velocity_ = Vec3{0, 0, 0};
    currentSpeed_ = 0;
}

void NavMeshAgent::ClearPath() {
    hasPath_ = false;
    partial_ = false;
    // Keeps the agent's spot but shortens the corridor to the polygon under it, with the target at
    // that same spot.
    if (onMesh_) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

void NavMeshAgent::ResetPath() {
    ClearPath();
    hasTarget_ = false;
}

// Snaps the agent to the nearest walkable point within kAgentExtents and moves the transform
// there. The path is dropped but hasTarget_ is kept, which lets Sync plan again from the new spot.
// When no point is found, the corridor and the transform stay as they were.
bool NavMeshAgent::Bind(const Vec3& near) {
    NavigationWorld* nav = World();
    Vec3 at;
    const dtPolyRef ref = nav ? nav->FindNearest(near, kAgentExtents, &at) : 0;
    hasPath_ = false;
    if (!ref) {
        onMesh_ = false;
        return false;
    }
    onMesh_ = true;
    warnedOffMesh_ = false;
    corridor_->reset(ref, glm::value_ptr(at));
    WriteTransform();
    return true;
}

void NavMeshAgent::Sync() {
    NavigationWorld* nav = World();
    if (!nav) return;
    nav->EnsureUpToDate();
    bool rebound = false;
    if (nav->meshVersion() != meshVersion_) {
        meshVersion_ = nav->meshVersion();
        // Polygon references may not survive a mesh change, so the corridor is rebuilt from its
        // last position, or from the transform if the agent was off the mesh.
        const float* p = corridor_->getPos();
        Bind(onMesh_ ? Vec3{p[0], p[1], p[2]} : transform().position());
        rebound = true;
    } else if (!onMesh_ || glm::length(transform().position() - written_) > kMovedEpsilon) {
        // An agent off the mesh tries again at each Sync, so it joins once a walkable point is
        // within reach. For one on the mesh, a transform that differs from the last written
        // position wins over the corridor.
        Bind(transform().position());
        rebound = true;
    }
    if (rebound && onMesh_ && hasTarget_) Plan();
}

// Searches from the corridor's position to the walkable point nearest to target_. The path flags
// are cleared first, so each failure leaves the agent without a path. A partial path also returns
// true.
bool NavMeshAgent::Plan() {
    NavigationWorld* nav = World();
    dtNavMeshQuery* q = nav ? nav->query() : nullptr;
    hasPath_ = false;
    partial_ = false;
    drift_ = 0;
    if (!q || !onMesh_) return false;
    Vec3 end;
    const dtPolyRef endRef = nav->FindNearest(target_, kDestinationExtents, &end);
    if (!endRef) return false;
    // Output buffers, filled up to the count the query returns.
    std::array<dtPolyRef, kMaxPathPolys> polys;
    int n = 0;
    const dtStatus st =
        q->findPath(corridor_->getFirstPoly(), endRef, corridor_->getPos(), glm::value_ptr(end),
                    &nav->filter(), polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // When the goal can't be reached, findPath ends at the polygon nearest to it. The end point is
    // then pulled onto that last polygon, so the corridor doesn't aim beyond its own polygons.
    const dtPolyRef last = polys[static_cast<size_t>(n - 1)];
    if (last != endRef) {
        Vec3 reach = end;
        q->closestPointOnPoly(last, glm::value_ptr(end), glm::value_ptr(reach), nullptr);
        end = reach;
        partial_ = true;
    }
    corridor_->setCorridor(glm::value_ptr(end), polys.data(), n);
    hasPath_ = true;
    return true;
}

// Shifts the end of the current path without a new search; false tells SetDestination to plan. A
// partial path is refused because its end is not the wanted point.
bool NavMeshAgent::NudgeTarget(const Vec3& target) {
    if (!hasPath_ || partial_) return false;
    NavigationWorld* nav = World();
    dtNavMeshQuery* q = nav ? nav->query() : nullptr;
    if (!q) return false;
    const float* t = corridor_->getTarget();
    const float moved = glm::length(target - Vec3{t[0], t[1], t[2]});
    // If each new target lies 0.4 from the corridor's end, seven nudges add up to 2.8 and pass; an
    // eighth would make 3.2, so Plan runs and sets the drift back to 0.
    if (moved > kNudgeDistance || drift_ + moved > kMaxDrift) return false;
    Vec3 end;
    if (!nav->FindNearest(target, kAgentExtents, &end)) return false;
    if (!corridor_->moveTargetPosition(glm::value_ptr(end), q, &nav->filter())) return false;
    const float* nt = corridor_->getTarget();
    // The corridor's end has already shifted by now; the Plan that follows replaces it or drops
    // the path.
    if (glm::length(Vec3{nt[0], nt[1], nt[2]} - end) > 0.05f) return false;  // blocked: plan
    drift_ += moved;
    target_ = target;
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("SetDestination on '{}': the agent is not active and enabled", name());
        return false;
    }
    if (!(std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z))) {
        Log::Warning("SetDestination on '{}': the destination is not a finite point", name());
        return false;
    }
    // Nudging and planning both start from the corridor, so it must match the current mesh and
    // transform first.
    Sync();
    if (!onMesh_) {
        // One warning until a Bind succeeds, so a caller retrying every frame doesn't flood the
        // log.
        if (!warnedOffMesh_)
            Log::Warning("SetDestination on '{}': the agent is not on the walkable mesh", name());
        warnedOffMesh_ = true;
        return false;
    }
    // hasTarget_ needs no update on this way out: a path exists only while it is set.
    if (NudgeTarget(target)) return true;
    target_ = target;
    hasTarget_ = true;
    if (Plan()) return true;
    // Otherwise later rebinds would retry a destination already reported as failed. The former
    // path is gone too, as Plan drops it first.
    hasTarget_ = false;
    return false;
}

Vec3 NavMeshAgent::destination() const {
    if (hasPath_) {
        const float* t = corridor_->getTarget();
        return Vec3{t[0], t[1], t[2]};
    }
    return transform().position();
}

// Corner 0 is the agent's own position, which Advance starts from; without a path it stands alone
// and the length is 0.
void NavMeshAgent::ComputeCorners() {
    corners_.clear();
    if (!onMesh_) return;
    const float* p = corridor_->getPos();
    corners_.emplace_back(p[0], p[1], p[2]);
    NavigationWorld* nav = World();
    if (!hasPath_ || !nav || !nav->query()) return;
    std::array<float, kMaxCorners * 3> verts;
    std::array<unsigned char, kMaxCorners> flags;
    std::array<dtPolyRef, kMaxCorners> refs;
    const int n = corridor_->findCorners(verts.data(), flags.data(), refs.data(), kMaxCorners,
                                         nav->query(), &nav->filter());
    for (int i = 0; i < n; ++i)
        corners_.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
}

float NavMeshAgent::CornersLength() const {
    float d = 0;
    for (size_t i = 1; i < corners_.size(); ++i) d += glm::length(corners_[i] - corners_[i - 1]);
    return d;
}

std::vector<Vec3> NavMeshAgent::pathCorners() {
    // Reading the path can move the agent, since Sync may snap it to the mesh and plan again.
    if (isActiveAndEnabled()) Sync();
    ComputeCorners();
    return corners_;
}

float NavMeshAgent::remainingDistance() {
    if (isActiveAndEnabled()) Sync();
    ComputeCorners();
    return CornersLength();
}

// Gives Advance a speed to ease from. The direction lasts only until the next Advance, which takes
// it from the path, or clears the velocity when there is no path.
void NavMeshAgent::SetVelocity(const Vec3& v) {
    if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))) return;
    velocity_ = v;
    currentSpeed_ = glm::length(v);
}

// The destination and speed are dropped even if no walkable point is found; the agent is then off
// the mesh and its transform stays put.
bool NavMeshAgent::Warp(const Vec3& position) {
    if (!gameObject().inScene()) return false;
    NavigationWorld* nav = World();
    nav->EnsureUpToDate();
    // Taken over here so that the next Sync doesn't see a changed mesh and bind a second time.
    meshVersion_ = nav->meshVersion();
    hasTarget_ = false;
    velocity_ = Vec3{0, 0, 0};
    currentSpeed_ = 0;
    if (Bind(position)) return true;
    Log::Warning("Warp of '{}': no walkable point near ({}, {}, {})", name(), position.x,
                 position.y, position.z);
    return false;
}

void NavMeshAgent::Update() {
    Sync();
    if (!onMesh_) return;
    const float dt = engine().time().deltaTime;
    if (dt > 0) {
        Advance(dt);
        TurnTowardsMotion(dt);
    }
    WriteTransform();
}

void NavMeshAgent::Advance(float dt) {
    if (!hasPath_) {
        velocity_ = Vec3{0, 0, 0};
        currentSpeed_ = 0;
        return;
    }
    NavigationWorld* nav = World();
    dtNavMeshQuery* q = nav->query();
    ComputeCorners();
    const float remaining = CornersLength();

    // Stays 0 when stopped or within the stopping distance. The agent then slows down at its
    // acceleration instead of halting at once, and keeps its path.
    float wanted = 0;
    if (!isStopped) {
        const float toStop = remaining - std::max(0.0f, stoppingDistance);
        if (toStop > 0) {
            wanted = std::max(0.0f, speed);
            // The highest speed that can still be braked to zero in the distance left: with
            // acceleration 8 and 1 unit to go, sqrt(2 * 8 * 1) = 4.
            if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * toStop));
        }
    }
    currentSpeed_ = math::MoveTowards(currentSpeed_, wanted, std::max(0.0f, acceleration) * dt);

    // Walk the straight path, turning exactly at its corners.
    float budget = std::min(currentSpeed_ * dt, remaining);
    float travelled = 0;
    Vec3 dir{0, 0, 0};
    Vec3 pos = corners_[0];
    // With segments of 1 and 2 units and a budget of 1.5, the first pass lands on the corner and
    // the second goes 0.5 beyond it.
    for (size_t k = 1; k < corners_.size() && budget > 1e-6f; ++k) {
        const Vec3 seg = corners_[k] - pos;
        const float len = glm::length(seg);
        if (len > 1e-6f) dir = seg / len;
        const float stepLen = std::min(len, budget);
        pos = len <= budget ? corners_[k] : pos + dir * budget;
        budget -= stepLen;
        travelled += stepLen;
        // Moved once per segment because movePosition slides along the surface: a single move to
        // the final point could cut across a bend and catch on a wall.
        corridor_->movePosition(glm::value_ptr(pos), q, &nav->filter());
    }
    velocity_ = dir * currentSpeed_;
    if (remaining - travelled <= 1e-3f) {
        // Arrived: at rest on the path's end.
        velocity_ = Vec3{0, 0, 0};
        // hasPath_ stays set, so a slightly shifted destination can still be handled as a nudge.
        currentSpeed_ = 0;
    }
}

void NavMeshAgent::TurnTowardsMotion(float dt) {
    if (!updateRotation) return;
    // Height is left out so that slopes don't tilt the agent; with almost no flat motion there is
    // no heading to turn to.
    const Vec3 flat{velocity_.x, 0, velocity_.z};
    if (glm::length(flat) < 1e-3f) return;
    const Quat want = math::LookRotation(flat);
    transform().SetRotation(math::RotateTowards(transform().rotation(), want, angularSpeed * dt));
}

void NavMeshAgent::WriteTransform() {
    const float* p = corridor_->getPos();
    transform().SetPosition(Vec3{p[0], p[1], p[2]});
    // Read back from the transform, since a parent's conversion may round the value and Sync would
    // take the difference for an outside move.
    written_ = transform().position();
}

}  // namespace gw
