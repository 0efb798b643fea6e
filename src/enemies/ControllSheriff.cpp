/*
 * Translates the sheriff's trigger contacts into story steps. Marker passes digit 1 on to
 * Porccees1, while FirstDoor latches a flag on the sheriff; both then hand a chapter step to his
 * RotationCameraBot.
 */
#include "enemies/ControllSheriff.h"

#include "audio/AudioManagers.h"
#include "boot/Tag.h"
#include "enemies/ProccessSheriff.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "player/ProccessPlayer.h"
#include "ui/EventUi.h"

void ControllSheriff::OnTriggerEnter(gw::Collider& other) {
    gw::GameObject& obj = other.gameObject();
    if (HasTag(obj, Tag::SetToadSter))
        Marker(obj);
    else if (HasTag(obj, Tag::Door))
        FirstDoor();
}

void ControllSheriff::Marker(gw::GameObject& marker) {
    const std::string& name = marker.name();
    const std::optional<int> digit = ProccessPlayer::TrailingDigit(name);
    // Switched off before the digit is examined, so a marker with no digit, or with a digit such
    // as 2, is used up as well.
    marker.SetActive(false);
    if (!digit) {
        gw::Log::Warning("ControllSheriff: marker '{}' carries no digit", name);
        return;
    }
    if (*digit != 1) return;
    GameController* gc = GameController::ins;
    if (gc && !gc->CheckPlayer && EventUi::instance) EventUi::instance->SetPlayer();
    Porccees1();
}

void ControllSheriff::Porccees1() {
    GameController* gc = GameController::ins;
    if (!ProccessSheriff || !gc) {
        gw::Log::Warning("ControllSheriff: no sheriff or level controller for the television");
        return;
    }
    ProccessSheriff->RotationCameraBot(gc->Proccess1());
}

void ControllSheriff::FirstDoor() {
    if (!ProccessSheriff || ProccessSheriff->checkOpenDoor1) return;
    // Set before the holder is looked up, so a missing holder still uses up the one attempt.
    // ProccessInteracBot reads this flag too: once it is set, the player's leaving no longer
    // pauses through the controller or plays a call.
    ProccessSheriff->checkOpenDoor1 = true;
    Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
    if (!map) {
        gw::Log::Warning("ControllSheriff: no chapter-one holder for the first door");
        return;
    }
    // Camera cue 2 and its drone-move button wait until he stands facing the button: a press
    // made while he still walks to the door would release him before he stops there.
    ProccessSheriff->RotationCameraBot(map->Proccess1(), [map] { map->SetSheriffAtDoor(); });
    // Started on the controller and not awaited, so the music changes without waiting for the
    // sheriff to face the button.
    if (GameController* gc = GameController::ins; gc && AudioManagers::Ins)
        gc->StartSequence(gc->SetMusic(AudioManagers::Ins->story2, 1, 0));
}
