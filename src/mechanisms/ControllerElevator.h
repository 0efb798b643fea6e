#pragma once
// Chapter three's multi-floor elevator. Floor buttons (items of kind `Number`) send the cabin to
// a floor; it travels along two authored paths with a path follower: path 1 runs past floors 1
// to 5 in a loop, path 2 is the separate leg between the junction at the end of path 1 (path
// 2's waypoint 0) and floor 0 (path 2's last waypoint, 4). The cabin pauses at the chosen floor,
// carries the player while the player stands inside, lights the chosen floor's lamps and offers
// a rewarded speed-up.
//
// The scene binds the follower's waypoint arrival to `SetGame` and its path end to
// `SetFinish` (see `Bind`).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/Material.h"

namespace gw {
class AudioSource;
class PathFollower;
class Renderer;
class WaypointPath;
}  // namespace gw

class ControllerElevator : public gw::Behaviour {
    GW_COMPONENT(ControllerElevator, gw::Behaviour);

  public:
    // Path 2's waypoint at floor 0, where a trip leaving floor 0 starts (backwards).
    static constexpr int kFloorZeroWaypoint = 4;
    static constexpr int kPopUpElevator = 24;
    static constexpr float kSpeed = 10.0f;
    static constexpr float kBoostSpeed = 20.0f;
    static constexpr float kBoostSeconds = 15.0f;

    gw::PathFollower* pm = nullptr;
    gw::WaypointPath* pathManager1 = nullptr;
    gw::WaypointPath* pathManager2 = nullptr;
    // Lit and unlit lamp looks, one per floor.
    std::vector<gw::MaterialRef> MaterialsEnable;
    std::vector<gw::MaterialRef> MaterialsDisable;
    // The two lamps of each floor.
    std::vector<gw::Renderer*> mesh1;
    std::vector<gw::Renderer*> mesh2;
    // The waypoint of path 1 at which the cabin stops for each floor; [0] is the junction with
    // path 2 (path 1's last waypoint), where a trip to floor 0 leaves path 1.
    std::vector<int> SetPointPauses;
    // The waypoint of the current destination; -1 before the first trip.
    int SetPointPause = -1;
    // The last floor chosen; -1: none yet (the cabin stands at floor 0).
    int OldPoint = -1;
    // The player is inside the cabin.
    bool IsPlayr = false;
    // The cabin is travelling.
    bool SetMoveEle = false;
    // The cabin's running sound.
    gw::AudioSource* aus = nullptr;

    void Start() override;
    void OnTriggerEnter(gw::Collider& other) override;
    void OnTriggerExit(gw::Collider& other) override;

    // Binds the path follower's waypoint and end events to `SetGame` and `SetFinish`.
    void Bind();

    // Floor button `index` pressed; true when the request was accepted.
    bool SetMove(int index);
    // Starts (true) or ends a trip, for the sound and the rider.
    void SetMoveElevator(bool status);
    // A waypoint reached.
    void SetGame();
    // The end of the current path reached.
    void SetFinish();
    // Resumes the running sound (true, with sound on) or pauses it.
    void PauseAu(bool status);
    // Plays the running sound (true, with sound on) or stops it.
    void SetAudio(bool status);
    // The rewarded speed-up: speed 20 for 15 s, then 10.
    gw::Sequence SetSpeed();

    // Which path the follower is on, told by the paths' object names.
    bool OnPath1() const;
    bool OnPath2() const;

  private:
    void SetLamps(int floor, const std::vector<gw::MaterialRef>& looks);
    // Stops at the destination: paused, silent, the rider let go.
    void Arrive();
    void Restart(gw::WaypointPath* path, int startPoint, bool reverse);
    bool OnPath(const gw::WaypointPath* path) const;
};
