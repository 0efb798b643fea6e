/*
 * Decides whether a door may open and then drives its animator. Fn_OpenDoor picks the one-control
 * or the two-control rule, and both rules end in Fn_OpenAni, which offers the popup and starts the
 * opening. The card rule also takes a card and records the door. OpenNow, CloseNow, SetAniDoor and
 * Fn_CloseDoor go around these rules and set the status directly. Every status change ends in
 * SetStatus.
 */
#include "mechanisms/OpenDoor.h"

#include <fmt/format.h>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "services/AnalyticsSet.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {
constexpr int kCounterKeyDoor = 6;
// The first chapter-three card door; doors 8 to 12 are records 0 to 4.
constexpr int kFirstRecordedDoor = 8;
constexpr int kRecordedDoors = 5;

// Takes a pointer to member rather than a clip, because the clip can be read only once the audio
// manager is known to exist. Without a manager nothing plays.
void PlayEffect(const AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->*clip, 1);
}
}  // namespace

void OpenDoor::Start() {
    if (Btn_OpenDoor) idCard = Btn_OpenDoor->IdCard;
}

void OpenDoor::Fn_OpenDoor() {
    if (!DoubleButtonOpen) {
        conditionOpen();
        return;
    }
    // An empty slot counts as not open, so a pair with one control missing keeps the door shut.
    const bool both =
        Btn_OpenDoors[0] && Btn_OpenDoors[1] && Btn_OpenDoors[0]->Open && Btn_OpenDoors[1]->Open;
    if (both) conditionOpen2();
}

void OpenDoor::conditionOpen() {
    if (!Card) {
        if (Btn_OpenDoor) Btn_OpenDoor->SetUnLock();
        Fn_OpenAni();
        return;
    }
    GameController* gc = GameController::ins;
    // A missing controller, a null element and a count of zero or less all end in the refusal
    // below, before any lock, count or record has been touched.
    int* cards = gc ? gw::ElementAt(gc->card, idCard, "GameController.card") : nullptr;
    if (!cards || *cards <= 0) {
        PlayEffect(&AudioManagers::Door_error);
        return;
    }
    if (Btn_OpenDoor) Btn_OpenDoor->SetUnLock();
    PlayEffect(&AudioManagers::BtnOpen);
    if (Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr) map->SetOpenCard();
    *cards -= 1;
    Pref::SetData(engine(), kCounterKeyDoor, -1);
    if (UiManager* ui = UiManager::ins) ui->DisPlayerData();
    Fn_OpenAni();
    if (walls) walls->SetActive(false);
    if (idDoor != -1)
        AnalyticsSet::SetEvent(engine(),
                               fmt::format("{}{}", ConstName::click_button_keycard, idDoor));
    SaveDataMap3();
}

// Each control was already found open by Fn_OpenDoor; this path takes no card and writes no
// record.
void OpenDoor::conditionOpen2() {
    Fn_OpenAni();
    for (::Btn_OpenDoor* b : Btn_OpenDoors)
        if (b) b->SetUnLock();
}

void OpenDoor::Fn_OpenAni() {
    if (idPop != -1) {
        if (EventUi* ui = EventUi::instance) {
            // A null gift skips only the popup; the door still opens.
            const auto* gift = gw::ElementAt(ConstName::CheckWatchAdsPopUp,
                                             static_cast<int>(EnumGetGift), "door gift");
            if (gift && gameObject().activeInHierarchy())
                StartSequence(ui->startPopUp(idPop, std::string(*gift), 0));
        }
    }
    if (Btn_OpenDoor) {
        if (Btn_OpenDoor->IdDoor == 6)
            if (UiManager* ui = UiManager::ins) ui->SetUiMission(8);
        SetTag(Btn_OpenDoor->gameObject(), Tag::None);
    }
    // An active door gets its status one frame later through SetAni; an inactive one gets it at
    // once, without starting a sequence.
    if (gameObject().activeInHierarchy())
        StartSequence(SetAni(kOpen));
    else
        SetStatus(kOpen);
}

void OpenDoor::Fn_CloseDoor() {
    SetStatus(kClosed);
}

void OpenDoor::SetAniDoor(int status) {
    SetStatus(status);
}

gw::Sequence OpenDoor::SetAni(int status) {
    co_await gw::NextFrame();
    SetStatus(status);
}

// Opens in the same frame with no card, popup, sound or record, unlike Fn_OpenDoor.
void OpenDoor::OpenNow() {
    SetStatus(kOpen);
    if (Btn_OpenDoor) Btn_OpenDoor->SetUnLock();
}

void OpenDoor::CloseNow() {
    SetStatus(kClosed);
    if (Btn_OpenDoor) Btn_OpenDoor->SetLock();
}

int OpenDoor::RecordOfDoor(int door) {
    // Door 8 gives 0 and door 12 gives 4. Door 7 gives -1 and door 13 gives 5, both outside the
    // range, so both return -1, as does the default idDoor of -1.
    const int record = door - kFirstRecordedDoor;
    return record >= 0 && record < kRecordedDoors ? record : -1;
}

void OpenDoor::SaveDataMap3() {
    const int record = RecordOfDoor(idDoor);
    if (record < 0) return;
    Pref::SetDataDoorMap3(engine(), std::to_string(record));
}

void OpenDoor::SetStatus(int status) {
    if (animator)
        animator->SetInteger(ConstName::Status, status);
    else
        gw::Log::Warning("OpenDoor '{}': no animator", gameObject().name());
}
