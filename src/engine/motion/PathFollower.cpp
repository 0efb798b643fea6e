/*
 * Spends a distance budget along the waypoints each frame. Update settles any pause and hands the
 * usable time to Advance, which crosses as many waypoints as the budget covers and calls Reached
 * at each one to run callbacks and pick the next target. Callbacks can change the follower
 * mid-step, so starts and stops bump `generation_`, and a changed value tells the code in progress
 * that its run is over.
 */
#include "engine/motion/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/motion/WaypointPath.h"

namespace gw {

void PathFollower::SetPath(WaypointPath* path) {
    if (running_) Stop();
    path_ = path;
    current_ = -1;
}

void PathFollower::SetReverse(bool r) {
    if (r == reverse_) return;
    reverse_ = r;
    // Turning round mid-segment heads back to the waypoint just left.
    const WaypointPath* p = path_.get();
    // Travelling from 2 to 3, a flip targets 2. During the arrival callbacks `target_` equals
    // `current_`, so only the direction changes and Reached picks the neighbour from it.
    if (running_ && p && p->ValidIndex(current_) && target_ != current_) target_ = current_;
}

void PathFollower::StartMove() {
    WaypointPath* p = path_.get();
    if (!p || p->waypointCount() == 0) {
        Log::Warning("Path follower on '{}' has no path with waypoints to follow", name());
        return;
    }
    int start = startPoint;
    if (!p->ValidIndex(start)) {
        start = std::clamp(start, 0, p->waypointCount() - 1);
        Log::Warning("Path follower on '{}': start waypoint {} is not on path '{}'; using {}",
                     name(), startPoint, p->name(), start);
    }
    ++generation_;
    running_ = true;
    paused_ = false;
    pauseLeft_ = 0;
    current_ = -1;
    // Even after a jump the start waypoint counts as reached only in the next Advance, at distance
    // zero, so its callbacks run there.
    target_ = start;
    if (!moveToPath) transform().SetPosition(p->WaypointPosition(start));
}

void PathFollower::Pause(float seconds) {
    if (!running_) return;
    paused_ = true;
    pauseLeft_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void PathFollower::Resume() {
    if (!running_) return;
    paused_ = false;
    pauseLeft_ = 0;
}

void PathFollower::Stop() {
    ++generation_;
    running_ = false;
    paused_ = false;
    pauseLeft_ = 0;
    target_ = -1;
}

void PathFollower::Update() {
    if (!running_) return;
    float dt = engine().time().deltaTime;
    if (paused_) {
        if (pauseLeft_ <= 0) return;  // until resumed
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0) return;
        // With 0.01 s of pause left and a 0.016 s frame, `pauseLeft_` becomes -0.006 and 0.006 s
        // of movement remains.
        dt = -pauseLeft_;  // the part of the frame after the pause ran out
        paused_ = false;
        pauseLeft_ = 0;
    }
    Advance(dt);
}

void PathFollower::Advance(float dt) {
    WaypointPath* p = path_.get();
    if (!p) {
        Log::Warning("Path follower on '{}': its path is gone", name());
        Stop();
        return;
    }
    const unsigned gen = generation_;
    float budget = std::max(0.0f, speed) * std::max(0.0f, dt);
    Vec3 dir{0, 0, 0};
    // Every waypoint can be passed once per frame, plus the jump of a loop.
    for (int guard = 2 * p->waypointCount() + 2; guard > 0; --guard) {
        if (!p->ValidIndex(target_)) {
            Log::Warning("Path follower on '{}': waypoint {} is gone from path '{}'", name(),
                         target_, p->name());
            Stop();
            return;
        }
        const Vec3 pos = transform().position();
        const Vec3 goal = p->WaypointPosition(target_);
        const Vec3 seg = goal - pos;
        const float len = glm::length(seg);
        // A zero-length segment keeps the previous heading and avoids dividing by zero.
        if (len > 1e-6f) dir = seg / len;
        if (len > budget) {
            if (budget > 0) transform().SetPosition(pos + dir * budget);
            break;
        }
        transform().SetPosition(goal);
        // The remainder carries on to the next segment: a budget of 0.5 with the waypoint 0.2 away
        // leaves 0.3.
        budget -= len;
        if (!Reached()) break;
        if (generation_ != gen || !running_ || paused_ || !isActiveAndEnabled()) break;
    }
    if (orientToPath) Face(dir, dt);
}

bool PathFollower::Reached() {
    WaypointPath* p = path_.get();
    const int i = target_;
    const unsigned gen = generation_;
    current_ = i;
    p->RunWaypointEvent(i);
    if (gen != generation_ || !running_) return false;
    if (onWaypointReached) {
        // Calls a copy, since the callback may replace `onWaypointReached` while it runs.
        const auto fn = onWaypointReached;
        fn(i);
        if (gen != generation_ || !running_) return false;
    }
    // Fetched again because the callbacks may have destroyed the path.
    p = path_.get();
    if (!p) return false;
    const int next = i + (reverse_ ? -1 : 1);
    if (p->ValidIndex(next)) {
        target_ = next;
        return true;
    }
    if (onPathEnd) {
        const auto fn = onPathEnd;
        fn();
        if (gen != generation_ || !running_) return false;
    }
    const int count = p->waypointCount();
    // A single waypoint offers nowhere to loop to, so it ends the run in every mode.
    if (loopMode == PathLoopMode::None || count < 2) {
        running_ = false;
        paused_ = false;
        target_ = -1;
        return false;
    }
    if (loopMode == PathLoopMode::Loop) {
        target_ = reverse_ ? count - 1 : 0;
        // The jump costs no budget; the next pass reaches this waypoint at distance zero.
        if (!closeLoop) transform().SetPosition(p->WaypointPosition(target_));
        return true;
    }
    reverse_ = !reverse_;  // ping-pong
    // The end waypoint isn't visited twice: after 3 of 0 to 3 comes 2.
    target_ = i + (reverse_ ? -1 : 1);
    return true;
}

void PathFollower::Face(const Vec3& dir, float dt) {
    const Vec3 flat{dir.x, 0, dir.z};
    // Zero or vertical travel gives no heading, so the rotation stays.
    if (glm::length(flat) < 1e-4f) return;
    const Quat want = math::LookRotation(flat);
    if (turnSpeed <= 0) {
        transform().SetRotation(want);
        return;
    }
    transform().SetRotation(math::RotateTowards(transform().rotation(), want, turnSpeed * dt));
}

}  // namespace gw
