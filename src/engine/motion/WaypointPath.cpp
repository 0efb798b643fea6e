/*
 * Keeps waypoints in the local space of the object and converts them through its transform at each
 * position query, so nothing needs refreshing when the object moves. An index is a place in the
 * vector: appending leaves earlier ones valid, while SetWaypoints starts again from 0. A bad index
 * never reaches the vector.
 */
#include "engine/motion/WaypointPath.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace gw {

int WaypointPath::AddWaypoint(std::string name, const Vec3& localPosition) {
    waypoints_.push_back(Waypoint{std::move(name), localPosition, {}});
    return waypointCount() - 1;
}

void WaypointPath::SetWaypoints(const std::vector<Vec3>& localPositions) {
    waypoints_.clear();
    for (const Vec3& p : localPositions)
        AddWaypoint("Waypoint " + std::to_string(waypointCount()), p);
}

Vec3 WaypointPath::WaypointPosition(int index) const {
    if (!ValidIndex(index)) {
        Log::Warning("Path '{}' has no waypoint {}", name(), index);
        return transform().position();
    }
    return transform().TransformPoint(waypoints_[static_cast<size_t>(index)].localPosition);
}

// The reference points into the waypoint list, so adding or replacing waypoints can leave it
// dangling; copy the name to keep it.
const std::string& WaypointPath::WaypointName(int index) const {
    static const std::string kNone;
    if (!ValidIndex(index)) {
        Log::Warning("Path '{}' has no waypoint {}", name(), index);
        return kNone;
    }
    return waypoints_[static_cast<size_t>(index)].name;
}

int WaypointPath::IndexOf(std::string_view n) const {
    for (size_t i = 0; i < waypoints_.size(); ++i)
        if (waypoints_[i].name == n) return static_cast<int>(i);
    return -1;
}

void WaypointPath::SetWaypointEvent(int index, std::function<void()> fn) {
    if (!ValidIndex(index)) {
        Log::Warning("Path '{}': no waypoint {} for an event", name(), index);
        return;
    }
    waypoints_[static_cast<size_t>(index)].onReached = std::move(fn);
}

void WaypointPath::RunWaypointEvent(int index) const {
    // A bad index is skipped without a log entry here, unlike in SetWaypointEvent.
    if (!ValidIndex(index)) return;
    // A copy: the event may replace itself.
    const std::function<void()> fn = waypoints_[static_cast<size_t>(index)].onReached;
    if (fn) fn();
}

}  // namespace gw
