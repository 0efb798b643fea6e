#pragma once
// Moves its object over the walkable mesh to a destination, along Detour's straight path.
//
// The agent moves in its own Update, with the frame's game time: its speed changes towards the
// wanted speed by at most `acceleration` per second; with `autoBraking` it slows down so that it
// comes to rest `stoppingDistance` short of the destination (without, it stops when it gets
// there). Turns at the path's corners are exact; `updateRotation` turns the object towards its
// motion at `angularSpeed`. A path is planned at once when the destination is set, and again
// after every rebuild of the mesh, so `remainingDistance` is always current.
//
// The agent owns its object's position while enabled: moving the transform from outside counts
// as a warp to the nearest walkable point. A disabled agent keeps no path.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class dtPathCorridor;

namespace gw {

class NavigationWorld;

class NavMeshAgent : public Component {
    GW_COMPONENT(NavMeshAgent, Component);

  public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Tuning (read every frame).
    float speed = 3.5f;  // units per second
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;
    // Stops following the path (slowing down at `acceleration`) until cleared; the path stays.
    bool isStopped = false;

    // Plans a path to the walkable point nearest to `target`. False (logged) when the agent is
    // disabled or off the mesh, or no walkable point lies near `target`.
    bool SetDestination(const Vec3& target);
    // The end of the current path (the walkable point the agent is going to); the agent's position
    // without a path.
    Vec3 destination() const;
    bool hasPath() const { return hasPath_; }
    // The path could not reach the destination; the agent goes to the nearest reachable point.
    bool pathPartial() const { return partial_; }
    void ResetPath();
    // Distance left along the path; 0 without a path.
    float remainingDistance();
    // The corners still ahead, the agent's position first (tests, debug views).
    std::vector<Vec3> pathCorners();

    Vec3 velocity() const { return velocity_; }
    // Sets the current motion; its length becomes the current speed.
    void SetVelocity(const Vec3& v);

    // Puts the agent on the walkable point nearest to `position` (clearing its path). False when
    // there is none near it.
    bool Warp(const Vec3& position);
    bool isOnNavMesh() const { return onMesh_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    NavigationWorld* World() const;
    void Sync();
    bool Bind(const Vec3& near);
    bool Plan();
    bool NudgeTarget(const Vec3& target);
    void Advance(float dt);
    // Fills `corners_` with the agent's position and the straight path's corners.
    void ComputeCorners();
    float CornersLength() const;
    void TurnTowardsMotion(float dt);
    void WriteTransform();
    void ClearPath();

    mutable NavigationWorld* world_ = nullptr;
    std::unique_ptr<dtPathCorridor> corridor_;
    std::vector<Vec3> corners_;
    bool onMesh_ = false;
    bool hasPath_ = false;
    bool partial_ = false;
    bool hasTarget_ = false;  // a destination is wanted (kept across mesh rebuilds)
    bool warnedOffMesh_ = false;
    Vec3 target_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    float currentSpeed_ = 0;
    Vec3 written_{0, 0, 0};
    unsigned meshVersion_ = 0;
    float drift_ = 0;  // how far the destination moved since the last full plan
};

}  // namespace gw
