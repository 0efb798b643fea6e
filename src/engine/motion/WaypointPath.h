#pragma once
// An authored path: named waypoints in the space of the path's object (moving the object moves
// the path). A path follower walks it; a waypoint may carry an event that runs whenever a
// follower reaches it (a line of dialogue, a sound), bound by the scene.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

class WaypointPath : public Component {
    GW_COMPONENT(WaypointPath, Component);

  public:
    struct Waypoint {
        std::string name;
        Vec3 localPosition{0, 0, 0};
        std::function<void()> onReached;
    };

    // Appends a waypoint; returns its index.
    int AddWaypoint(std::string name, const Vec3& localPosition);
    // Waypoints named "Waypoint 0", "Waypoint 1"... at these local positions.
    void SetWaypoints(const std::vector<Vec3>& localPositions);
    void Clear() { waypoints_.clear(); }

    int waypointCount() const { return static_cast<int>(waypoints_.size()); }
    bool ValidIndex(int i) const { return i >= 0 && i < waypointCount(); }
    // World position of a waypoint; the path's own position (logged) for a bad index.
    Vec3 WaypointPosition(int index) const;
    // The waypoint's name; empty (logged) for a bad index.
    const std::string& WaypointName(int index) const;
    // Index of the first waypoint with this name, -1 when none.
    int IndexOf(std::string_view name) const;
    // Sets the event of a waypoint (logged and skipped for a bad index).
    void SetWaypointEvent(int index, std::function<void()> fn);
    // Runs the event of a waypoint, if any.
    void RunWaypointEvent(int index) const;

  private:
    std::vector<Waypoint> waypoints_;
};

}  // namespace gw
