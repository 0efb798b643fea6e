/*
 * Runs a lift cabin between floors along two waypoint paths. SetMove checks a floor request,
 * stores its stop waypoint in SetPointPause and its number in OldPoint, and starts the follower.
 * The follower's events then drive the rest of the trip: SetGame at a waypoint and SetFinish at a
 * path end either switch to the other path or call Arrive. The two fields keep their values after
 * a stop, as they tell the next SetMove where the cabin stands.
 */
#include "mechanisms/ControllerElevator.h"

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "level/GameController.h"
#include "player/ProccessPlayer.h"
#include "ui/UiManager.h"

namespace {
ProccessPlayer* Rider() {
    GameController* gc = GameController::ins;
    return gc ? gc->ProccessPlayer : nullptr;
}
}  // namespace

void ControllerElevator::Start() {
    // The lift's hum, unless the scene gave the cabin a sound of its own.
    if (aus && !aus->clip())
        if (AudioManagers* audio = AudioManagers::Ins) aus->SetClip(audio->ThangMay);
    SetAudio(false);
}

// The callbacks look the component up through a Ref at each event and do nothing when it yields
// null. The waypoint number passed in is ignored, because SetGame reads currentPoint itself.
void ControllerElevator::Bind() {
    if (!pm) {
        gw::Log::Warning("ControllerElevator '{}': no path follower to bind", name());
        return;
    }
    const gw::Ref<ControllerElevator> self(this);
    pm->onWaypointReached = [self](int) {
        if (ControllerElevator* e = self.get()) e->SetGame();
    };
    pm->onPathEnd = [self] {
        if (ControllerElevator* e = self.get()) e->SetFinish();
    };
}

void ControllerElevator::OnTriggerEnter(gw::Collider& other) {
    if (HasTag(other.gameObject(), Tag::Player_Tag)) IsPlayr = true;
}

void ControllerElevator::OnTriggerExit(gw::Collider& other) {
    if (HasTag(other.gameObject(), Tag::Player_Tag)) IsPlayr = false;
}

// Paths are matched by object name, so the two path objects need different names. A null on either
// side gives false.
bool ControllerElevator::OnPath(const gw::WaypointPath* path) const {
    const gw::WaypointPath* current = pm ? pm->path() : nullptr;
    return current && path && current->gameObject().name() == path->gameObject().name();
}

bool ControllerElevator::OnPath1() const {
    return OnPath(pathManager1);
}

bool ControllerElevator::OnPath2() const {
    return OnPath(pathManager2);
}

// A null path keeps the follower on its current one and changes just the starting waypoint and the
// direction.
void ControllerElevator::Restart(gw::WaypointPath* path, int startPoint, bool reverse) {
    if (!pm) return;
    if (path && pm->path() != path) pm->SetPath(path);
    pm->startPoint = startPoint;
    pm->SetReverse(reverse);
    pm->StartMove();
}

// The refusals all come before the first change of state, so a rejected press leaves the lamps,
// the sound and a running trip as they were.
bool ControllerElevator::SetMove(int index) {
    if (!pm || SetPointPauses.empty()) {
        gw::Log::Warning("ControllerElevator '{}': no path follower or floor stops", name());
        return false;
    }
    const int* stop = gw::ElementAt(SetPointPauses, index, "ControllerElevator.SetPointPauses");
    if (!stop) return false;
    const int floor0 = SetPointPauses.front();
    // On path 1 a new floor is taken only when the follower's current waypoint is the last
    // destination, so a trip cannot be redirected between stops.
    if (OnPath1() && SetPointPause != -1 && pm->currentPoint() != SetPointPause) return false;
    if (OnPath2() && index == 0) return false;
    if (index == OldPoint) return false;
    // A fresh cabin stands at floor 0; sent there it would run off to the junction and strand.
    if (OldPoint == -1 && index == 0) return false;
    // On its floor-0 leg the cabin is bound somewhere already; a new start there would throw it
    // back to floor 0 mid-trip.
    if (OnPath2() && SetMoveEle) return false;

    SetMoveElevator(true);
    // The first trip counts as leaving floor 0, so the test below sends it backwards along path 2.
    if (SetPointPause == -1) SetPointPause = floor0;
    SetLamps(OldPoint == -1 ? 0 : OldPoint, MaterialsDisable);
    SetLamps(index, MaterialsEnable);
    // This has to read SetPointPause before the next lines overwrite it: here it still holds the
    // stop being left.
    if (SetPointPause == floor0) Restart(nullptr, kFloorZeroWaypoint, true);
    pm->Resume();
    SetPointPause = *stop;
    if (OldPoint > 0) {
        const int* from =
            gw::ElementAt(SetPointPauses, OldPoint, "ControllerElevator.SetPointPauses");
        // OldPoint is still the floor being left. Going down by up to three floors runs backwards,
        // anything else forwards: from 4 to 1, 4 <= 4 holds and the cabin reverses; from 5 to 1, 5
        // <= 4 fails and it goes forward round the loop.
        const bool backward = index < OldPoint && OldPoint <= index + 3;
        if (from) Restart(nullptr, *from, backward);
    }
    OldPoint = index;
    if (UiManager* ui = UiManager::ins) ui->SetPopUp(kPopUpElevator, "X2SpeedEle");
    PauseAu(false);
    return true;
}

void ControllerElevator::SetLamps(int floor, const std::vector<gw::MaterialRef>& looks) {
    const gw::MaterialRef* look = gw::ElementAt(looks, floor, "ControllerElevator lamp looks");
    if (!look) return;
    for (std::vector<gw::Renderer*>* lamps : {&mesh1, &mesh2}) {
        gw::Renderer** lamp = gw::ElementAt(*lamps, floor, "ControllerElevator lamps");
        if (lamp && *lamp) (*lamp)->SetMaterial(0, *look);
    }
}

void ControllerElevator::SetMoveElevator(bool status) {
    SetAudio(status);
    SetMoveEle = status;
    ProccessPlayer* rider = Rider();
    if (status) {
        // An empty cabin travels without attaching anyone, while the end of a trip releases the
        // player whether attached or not.
        if (!IsPlayr) return;
        if (rider)
            rider->SetMoveElevator(&transform(), 0, false);
        else
            gw::Log::Warning("ControllerElevator: no player to carry");
        return;
    }
    if (rider) rider->SetMoveElevator(nullptr, 0, true);
}

void ControllerElevator::Arrive() {
    if (pm) pm->Pause();
    SetAudio(false);
    SetMoveEle = false;
    if (ProccessPlayer* rider = Rider()) rider->SetMoveElevator(nullptr, 0, true);
}

void ControllerElevator::SetGame() {
    if (!pm || SetPointPauses.empty()) return;
    const int floor0 = SetPointPauses.front();
    // A trip to floor 0 has no waypoint to look for here; SetFinish ends it.
    if (SetPointPause == -1 || SetPointPause == floor0) return;
    // Path 2's waypoint numbers are not floor stops; only path 1 has floors.
    if (OnPath1() && pm->currentPoint() == SetPointPause) {
        Arrive();
        return;
    }
    if (OnPath2() && pm->currentPoint() == 0) {
        // The junction: on along path 1 toward the destination (floor 5 lies behind it).
        pm->loopMode = gw::PathLoopMode::Loop;
        // SetMove has already stored the new floor in OldPoint, so this tests the destination and
        // not the floor left behind.
        if (OldPoint == 5)
            Restart(pathManager1, floor0, true);
        else
            Restart(pathManager1, 0, false);
    }
}

void ControllerElevator::SetFinish() {
    if (!pm || SetPointPauses.empty()) return;
    if (OnPath2()) {
        pm->loopMode = gw::PathLoopMode::None;
        Arrive();
        return;
    }
    // A trip to floor 0 leaves path 1 at its end and goes on along path 2 from waypoint 0; the end
    // of path 2 then leads to the Arrive above.
    if (OnPath1() && SetPointPause == SetPointPauses.front()) Restart(pathManager2, 0, false);
}

void ControllerElevator::PauseAu(bool status) {
    if (!aus) return;
    if (status && Pref::GetSfx(engine()))
        aus->UnPause();
    else
        aus->Pause();
}

void ControllerElevator::SetAudio(bool status) {
    if (!aus) return;
    if (status && Pref::GetSfx(engine()))
        aus->Play();
    else
        aus->Stop();
}

gw::Sequence ControllerElevator::SetSpeed() {
    if (pm) pm->speed = kBoostSpeed;
    co_await gw::WaitForSeconds(kBoostSeconds);
    if (pm) pm->speed = kSpeed;
}
