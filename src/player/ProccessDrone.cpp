/*
 * Answers the drone's contact with a tagged pad that carries both an item record and a door
 * button. The item kind picks the path: a pillar switch works its pillar and stores the pillar's
 * number on the level controller, while a door button opens its door, may offer a popup and may
 * start the library robot. Both paths leave a door number for the one analytics call at the end.
 */
#include "player/ProccessDrone.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Tag.h"
#include "enemies/RandomMovement.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "services/AnalyticsSet.h"
#include "ui/UiManager.h"

namespace {

constexpr int kRobotDoor = 5;

void PlayBtnOpen() {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->BtnOpen, 1);
}

// Pillar 4 offers no raise.
bool OffersRaise(int idTru) {
    // Ids 3 and 8 qualify, for example; 4, 9 and -1 do not.
    return idTru >= 0 && idTru <= 8 && idTru != 4;
}

}  // namespace

void ProccessDrone::OnTriggerEnter(gw::Collider& other) {
    gw::GameObject& pad = other.gameObject();
    if (!HasTag(pad, Tag::DroneMove)) return;
    gw::Items* items = pad.GetComponent<gw::Items>();
    Btn_OpenDoor* button = pad.GetComponent<Btn_OpenDoor>();
    if (!items || !button) {
        gw::Log::Warning("ProccessDrone: pad '{}' has no item record or door button", pad.name());
        return;
    }
    UiManager* ui = UiManager::ins;
    int id = -1;
    switch (items->IdItem) {
        case gw::IdItem::TruMove:
            PlayBtnOpen();
            button->OpenTru();
            if (GameController* gc = GameController::ins) gc->IdDieuKhien = button->idTru;
            if (ui && OffersRaise(button->idTru)) ui->SetPopUp(kPillarPopUp, "RaisePillar");
            id = button->IdDoor;
            break;
        case gw::IdItem::NutBamDrone: {
            // An open door ends the contact here, before sound, popup and analytics.
            if (button->Open) return;
            PlayBtnOpen();
            button->SetOpen();
            if (items->IdPopUp != -1) {
                const auto* gift = gw::ElementAt(ConstName::CheckWatchAdsPopUp,
                                                 static_cast<int>(items->EnumGetGift),
                                                 "ConstName.CheckWatchAdsPopUp");
                // Decided before the flag is set, or the first contact would cancel its own offer.
                // With popup 7 the first pad offers and later ones do not; other numbers ignore
                // the flag.
                const bool offer = items->IdPopUp != kOncePopUp || !checkRoomWeapon;
                if (items->IdPopUp == kOncePopUp) checkRoomWeapon = true;
                if (offer && gift && ui) ui->SetPopUp(items->IdPopUp, *gift);
            }
            if (button->IdDoor == kRobotDoor) {
                Map2* m2 = MapController::Ins ? MapController::Ins->Map2 : nullptr;
                if (m2 && m2->RandomMovement)
                    m2->RandomMovement->SetRun(true);
                else
                    gw::Log::Warning("ProccessDrone: no library robot to start");
            }
            id = button->IdDoor;
            break;
        }
        default:
            return;
    }
    // -1 stands for no door number and is not reported.
    if (id != -1) AnalyticsSet::SetDroneOpen(engine(), id);
}
