#pragma once
// Moves its object along a `WaypointPath` at `speed` units per second, in Update with the
// frame's game time.
//
// Start: at waypoint `startPoint`, then onwards in the direction of travel (descending indices
// with `reverse`), either jumping there or, with `moveToPath`, travelling there from where the
// object stands. Each waypoint
// reached runs the path's event for it, then `onWaypointReached(index)`; the last waypoint in
// the direction of travel then runs `onPathEnd`. After the end, by `loopMode`:
// - None: the follower stops there.
// - Loop: the run starts over from the first waypoint (jumping there, or travelling the closing
//   segment when `closeLoop` is set).
// - PingPong: `reverse` flips and the follower walks back.
//
// Pause (optionally for a time), resume and stop keep the object where it is; changing
// `reverse` while moving turns round towards the waypoint just left. Callbacks may start, stop,
// pause, reverse or re-path the follower; it acts on the new state at once.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace gw {

class WaypointPath;

enum class PathLoopMode { None, Loop, PingPong };

class PathFollower : public Component {
    GW_COMPONENT(PathFollower, Component);

  public:
    // Tuning (read every frame; `speed` may change while moving, negative counts as 0).
    float speed = 5.0f;
    int startPoint = 0;
    bool moveToPath = false;
    PathLoopMode loopMode = PathLoopMode::None;
    bool closeLoop = false;
    // Face the direction of travel about the vertical axis, turning at `turnSpeed` degrees per
    // second (0: at once).
    bool orientToPath = false;
    float turnSpeed = 0.0f;

    std::function<void(int)> onWaypointReached;
    std::function<void()> onPathEnd;

    WaypointPath* path() const { return path_.get(); }
    // Replaces the path without starting it; a run in progress stops.
    void SetPath(WaypointPath* path);

    bool reverse() const { return reverse_; }
    void SetReverse(bool r);

    // Starts a run (see above). Logged and ignored without a path or waypoints.
    void StartMove();
    // Pauses a run; with `seconds` > 0 it resumes by itself after that much game time.
    void Pause(float seconds = 0.0f);
    void Resume();
    void Stop();

    bool isRunning() const { return running_; }
    bool isPaused() const { return running_ && paused_; }
    bool isMoving() const { return running_ && !paused_; }
    // The last waypoint reached in this run, -1 before the first.
    int currentPoint() const { return current_; }
    // The waypoint it is heading for, -1 when not running.
    int targetPoint() const { return running_ ? target_ : -1; }

    PathFollower() = default;
    void Update() override;

  private:
    void Advance(float dt);
    // Handles arriving at `target_`; false when the run's state was changed by a callback or it
    // ended, so the caller stops moving for this frame.
    bool Reached();
    void Face(const Vec3& dir, float dt);

    Ref<WaypointPath> path_;
    bool reverse_ = false;
    bool running_ = false;
    bool paused_ = false;
    float pauseLeft_ = 0;  // > 0: a timed pause
    int current_ = -1;
    int target_ = -1;
    unsigned generation_ = 0;  // changes at every start, stop and re-path
};

}  // namespace gw
