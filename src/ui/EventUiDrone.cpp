// The drone's buttons and pad handlers, on `EventUi` because the HUD binds every button to that
// one object. Character mode: camera 0, the interaction ray on, the drone idle. Drone mode:
// camera 1 with a screen filter, the character held still, the ray off.

#include "audio/AudioManagers.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraFilterEffect.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "player/DroneMovement.h"
#include "player/ProccessPlayer.h"
#include "player/ProccessRayCast.h"
#include "player/SetCamControl.h"
#include "puzzles/WaterHeal.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// These two are matched against a pad's `IdDoor` in `OpenDoorDrone`; a pad with another id only
// moves the drone.
constexpr int kDoorFirst = 1;
constexpr int kDoorWin = 12;

void PlayClick() {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->ButtonClick, 1);
}

}  // namespace

// Toggles between the two modes. `CheckPlayer` decides the direction: true goes to the drone,
// false back to the character.
void EventUi::Drone() {
    PlayClick();
    GameController* gc = GameController::ins;
    if (!gc) {
        gw::Log::Warning("EventUi: no level controller for the drone button");
        return;
    }
    if (gc->CheckPlayer)
        SetDrone();
    else
        SetPlayer();
}

// Runs the handler for the selected item's kind. The button is then hidden and `idItem` cleared
// whichever branch was taken, even if no handler was found.
void EventUi::ClickMoveDrone() {
    PlayClick();
    if (!item)
        gw::Log::Warning("EventUi: the drone-move button was pressed with nothing selected");
    else if (!RunHandler(static_cast<int>(item->IdItem)))
        gw::Log::Warning("EventUi: no handler for kind {}", gw::IdItemName(item->IdItem));
    if (UiManager* ui = UiManager::ins) ui->DisPlayBtn_DroneMove(false);
    idItem = -1;
}

void EventUi::Btn_Tele() {
    PlayClick();
    // A new game starts in area 0, which has no spot before it.
    if (AddressPlayer < 1) {
        gw::Log::Info("EventUi: no teleport spot before area {}", AddressPlayer);
        return;
    }
    // Spots are stored from index 0 but belong to areas from 1, so area 1 uses `Pos[0]`. The
    // index, the entry and the drone can each be missing.
    gw::Transform* const* spot = gw::ElementAt(Pos, AddressPlayer - 1, "EventUi.Pos");
    if (spot && *spot && DronePl)
        DronePl->SetPosition((*spot)->position());
    else
        gw::Log::Warning("EventUi: no teleport spot or drone for area {}", AddressPlayer);
    CheckFirstTele = true;
}

// Enters drone mode. The filter and the ray are left to `SetPlayerActive(false, 0)`; `SetPlayer`
// reverses each of these steps.
void EventUi::SetDrone() {
    if (setCamControlDrone) setCamControlDrone->moveCamPath = false;
    if (UiManager* ui = UiManager::ins) ui->Player(false);
    if (drone) drone->canMove = true;
    if (GameController* gc = GameController::ins) gc->SetDrone();
    StartSequence(SetPlayerActive(false, 0));
}

void EventUi::SetPlayer() {
    if (UiManager* ui = UiManager::ins) ui->Player(true);
    // The ray is turned back on here because the `true` branch of `SetPlayerActive` only removes
    // filters. Without this line the character could not select anything after a drone flight.
    if (ProccessRayCast) ProccessRayCast->SetEnabled(true);
    if (GameController* gc = GameController::ins) gc->SetPlayer();
    if (setCamControlDrone) setCamControlDrone->moveCamPath = true;
    StartSequence(SetPlayerActive(true, 0));
    if (drone) drone->canMove = false;
}

// Waits, then applies the screen side of a mode change: `status` true is character mode, false is
// drone mode.
gw::Sequence EventUi::SetPlayerActive(bool status, float time) {
    co_await gw::WaitForSeconds(time);
    if (status) {
        // Both filters go off, whichever was on, so the result does not depend on `FadeCamera`
        // still having the value it had when drone mode began.
        if (camFiter) camFiter->SetEnabled(false);
        if (camFiter2) camFiter2->SetEnabled(false);
        co_return;
    }
    // Only one filter is turned on: `camFiter2` when `FadeCamera` is set, otherwise `camFiter`.
    // The chosen one may be null.
    if (gw::CameraFilterEffect* filter = FadeCamera ? camFiter2 : camFiter)
        filter->SetEnabled(true);
    if (UiManager* ui = UiManager::ins) ui->DisPlayBtn_DroneMove(false);
    if (ProccessRayCast) ProccessRayCast->SetEnabled(false);
}

// Handles the selected pad: the drone is sent to the pad's target whatever its id, then the id
// picks any further effect.
void EventUi::OpenDoorDrone() {
    Btn_OpenDoor* pad = item ? item->gameObject().GetComponent<Btn_OpenDoor>() : nullptr;
    if (!pad) {
        gw::Log::Warning("EventUi: the selected pad has no door button");
        return;
    }
    GameController* gc = GameController::ins;
    if (gc) gc->SetDroneMove(pad->target);
    switch (pad->IdDoor) {
        case kDoorWin: {
            Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
            // Without a tank the camera turn is skipped as well, though the drone has already been
            // given its target.
            if (!map || !map->WaterHeal) {
                gw::Log::Warning("EventUi: chapter three's win button has no tank to fill");
                break;
            }
            map->WaterHeal->SetScaleFinish();
            // The camera turn is optional: the tank fills even when there is no player or no
            // `Target` to look at.
            if (gc && gc->ProccessPlayer && map->Target)
                gc->ProccessPlayer->StartSequence(
                    gc->ProccessPlayer->RotationCamera(map->Target, 0, true));
            break;
        }
        case kDoorFirst:
            // The controller and the chapter-one map are told separately, so either one can be
            // absent without stopping the other.
            if (gc) gc->OpenDoorDrone1();
            if (MapController::Ins && MapController::Ins->Map1)
                MapController::Ins->Map1->SetOpenDoor1();
            if (UiManager* ui = UiManager::ins) ui->DisPlayTutorial(false);
            break;
        default:
            break;
    }
}
