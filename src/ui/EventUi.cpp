/*
 * Turns the object the view ray selects into an action. SetItem records the selection and shows
 * the interact button, and ClickInteract looks up the recorded kind in a handler table and runs
 * it. The pickup handlers share `item` and pass its effects on to the level controller, HUD,
 * audio, stored counters and analytics, mostly skipping a manager that is absent. Start must have
 * filled the table before a press can do anything. The very first interaction also stops the ray
 * and shows a tutorial until the button is pressed.
 */
#include "ui/EventUi.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/ControllerElevator.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "player/ProccessPlayer.h"
#include "player/ProccessRayCast.h"
#include "player/SetCamControl.h"
#include "services/AnalyticsSet.h"
#include "ui/KeyUi.h"
#include "ui/UiManager.h"

EventUi* EventUi::instance = nullptr;

namespace {
// Stored item counters raised by the pickups.
constexpr int kCounterCongtay = 0;
constexpr int kCounterSung = 1;
constexpr int kCounterDan = 2;
constexpr int kCounterHuyHieu = 3;
constexpr int kCounterHoSo = 4;
constexpr int kCounterKeyTu = 5;
constexpr int kCounterKeyDoor = 6;

// Pickup icons.
constexpr int kIconCard = 0;
constexpr int kIconHandcuffs = 1;
constexpr int kIconGun = 2;
constexpr int kIconBullets = 3;
constexpr int kIconBadge = 4;
constexpr int kIconRecord = 5;

// Returns the popup's gift name, or an empty view when the gift has no entry in the table.
std::string_view Gift(gw::EnumGetGift gift) {
    const auto* name = gw::ElementAt(ConstName::CheckWatchAdsPopUp, static_cast<int>(gift),
                                     "ConstName.CheckWatchAdsPopUp");
    return name ? *name : std::string_view{};
}
}  // namespace

void EventUi::Awake() {
    instance = this;
    GameContext::Of(engine()).Enter(this);
}

void EventUi::OnDestroy() {
    // Cleared only if it still points here, so that a newer scene's instance survives this one's
    // destruction.
    if (instance == this) instance = nullptr;
    GameContext::Of(engine()).Leave(this);
}

void EventUi::Start() {
    BuildActions();
    idPin = -1;
    IdSavePoint = -1;
    gw::Engine& e = engine();
    // A stored chapter load point means the player has played before, so the first-interaction
    // tutorial is marked as done, in memory and in the store.
    if (Pref::GetPointLoadChapter(e) != 0) {
        checkFirstGet = 1;
        Pref::SetFirstGet(e, 1);
    } else {
        checkFirstGet = Pref::GetFirstGet(e);
    }
}

void EventUi::BuildActions() {
    using gw::IdItem;
    // Wraps a member function in a handler bound to this object, so the table must not outlive the
    // component.
    const auto add = [this](IdItem kind, void (EventUi::*fn)()) {
        SetAction(static_cast<int>(kind), [this, fn] { (this->*fn)(); });
    };
    add(IdItem::Card, &EventUi::GetCard);
    add(IdItem::Controller, &EventUi::GetController);
    add(IdItem::pin, &EventUi::GetPin);
    add(IdItem::Cong8, &EventUi::Cong8);
    add(IdItem::Sung, &EventUi::Gun);
    add(IdItem::Hoso, &EventUi::HoSo);
    add(IdItem::Huyhieu, &EventUi::HuyHieu);
    add(IdItem::Dan, &EventUi::Dan);
    add(IdItem::NutBam, &EventUi::OpenDoor);
    add(IdItem::CardTu, &EventUi::CardOpenTu);
    add(IdItem::Number, &EventUi::SetNumber);
    add(IdItem::NutBamDrone, &EventUi::OpenDoorDrone);
    add(IdItem::Sach, &EventUi::GetSach);
    add(IdItem::DungSach, &EventUi::SetSach);
    add(IdItem::XepSach, &EventUi::LaySach);
    add(IdItem::XepViTri, &EventUi::DatSach);
    add(IdItem::TruMove, &EventUi::TruMove);
    add(IdItem::NutBamDrone2, &EventUi::OpenDoorDrone2);
    // Comes last, so a chapter three entry for a kind already added above would replace it.
    BuildActionsMap3();
}

// Assigning by key replaces an earlier handler of the same kind instead of adding a second one.
void EventUi::SetAction(int kind, Handler handler) {
    actions[kind] = std::move(handler);
}

bool EventUi::RunHandler(int kind) {
    auto it = actions.find(kind);
    // An entry holding an empty function counts as no handler; calling it would throw.
    if (it == actions.end() || !it->second) return false;
    it->second();
    return true;
}

// Records the selection and offers the interact button. An object without an item record leaves
// the previous selection as it was.
void EventUi::SetItem(gw::Transform& select) {
    gw::Items* items = select.gameObject().GetComponent<gw::Items>();
    if (!items) {
        gw::Log::Warning("EventUi: '{}' is tagged as an item but has no item record",
                         select.gameObject().name());
        return;
    }
    item = items;
    idItem = static_cast<int>(items->IdItem);
    // A shelf position is of no use with empty hands (`idSach` is -1), so no button or tutorial
    // appears, though the selection is already recorded.
    if (idItem == static_cast<int>(gw::IdItem::XepViTri) && idSach == -1) return;
    UiManager* ui = UiManager::ins;
    if (ui) ui->DisPlayBtn_interact();
    if (checkFirstGet == 0) {
        // Stopping the ray keeps the selection fixed while the tutorial waits for the press;
        // ClickInteract starts it again.
        if (ProccessRayCast) ProccessRayCast->IsRun = false;
        if (ui) ui->Settutorial();
    }
    // Other kinds leave `openDoor` alone, so it can still hold an earlier door button; OpenDoor is
    // meant to run only for this kind.
    if (idItem == static_cast<int>(gw::IdItem::NutBam))
        openDoor = select.gameObject().GetComponent<Btn_OpenDoor>();
}

void EventUi::ClickInteract() {
    // A kind without a handler, such as -1 for no selection, returns before any tutorial state
    // changes.
    if (!actions.contains(idItem)) return;
    if (checkFirstGet == 0) {
        if (ProccessRayCast) ProccessRayCast->IsRun = true;
        if (UiManager* ui = UiManager::ins) ui->StartSequence(ui->Settutorial(false, 1, 0));
        // Stored as well as set in memory, so the tutorial does not return in a later scene.
        Pref::SetFirstGet(engine(), 1);
        checkFirstGet = 1;
    }
    RunHandler(idItem);
    if (UiManager* ui = UiManager::ins) ui->Hide_BtnInteract();
    // Cleared after the handler has run, so one selection gives one press. `item` stays set until
    // the next selection or ResetEventUi.
    idItem = -1;
}

// Drops the selection only; the carried book, the first-time flags and the handler table are kept.
void EventUi::ResetEventUi() {
    idItem = -1;
    item = nullptr;
    openDoor = nullptr;
}

void EventUi::SetKey(int id) {
    ShowKey(id);
}

void EventUi::ShowKey(int id) {
    // The lookup yields a pointer to the list slot, so both a bad index and an empty slot are
    // skipped. Icon numbers differ from the stored counters: the gun is icon 2 but counter 1.
    KeyUi** key = gw::ElementAt(KeyUis, id, "EventUi.KeyUis");
    if (key && *key) (*key)->gameObject().SetActive(true);
}

// Handlers call this first and stop on null, which is what makes their later use of `item` valid.
// The handler's name is only for the log.
gw::GameObject* EventUi::SelectedObject(const char* handler) const {
    if (!item) {
        gw::Log::Warning("EventUi: {} with nothing selected", handler);
        return nullptr;
    }
    return &item->gameObject();
}

// All pickups share one clip; `what` only names the pickup in the warning.
void EventUi::PlaySound(std::string_view what) {
    if (AudioManagers* audio = AudioManagers::Ins)
        audio->SetSfx(audio->PickItem, 1);
    else
        gw::Log::Warning("EventUi: no audio manager, the {} pickup is silent", what);
}

void EventUi::OfferPopUp(int id, std::string_view gift) {
    if (UiManager* ui = UiManager::ins) ui->SetPopUp(id, gift);
}

void EventUi::Report(std::string_view itemName) {
    AnalyticsSet::SetItem(engine(), itemName);
}

// Every pickup: its icon, the level state, the object gone, the sound, the stored counter, a
// popup offer and the analytics event, in that order.

void EventUi::GetCard() {
    gw::GameObject* obj = SelectedObject("GetCard");
    if (!obj) return;
    // Stays usable after the object is hidden below, because deactivating it does not destroy the
    // record.
    const gw::Items& picked = *item;
    ShowKey(kIconCard);
    if (GameController* gc = GameController::ins) gc->SetCard(picked.IdCard);
    if (UiManager* ui = UiManager::ins) ui->DisPlayerData();
    obj->SetActive(false);
    PlaySound("key card");
    Pref::SetData(engine(), kCounterKeyDoor, 1);
    // A card whose popup number is -1 offers none.
    if (picked.IdPopUp != -1) OfferPopUp(picked.IdPopUp, Gift(gw::EnumGetGift::X2Speed));
    Report(ConstName::CardItem);
}

// Unlike the door card, this one raises a count on the level controller, uses the fixed popup 5
// and sends no analytics event.
void EventUi::CardOpenTu() {
    gw::GameObject* obj = SelectedObject("CardOpenTu");
    if (!obj) return;
    ShowKey(kIconCard);
    if (GameController* gc = GameController::ins) gc->cardTu += 1;
    if (UiManager* ui = UiManager::ins) ui->DisPlayerData();
    obj->SetActive(false);
    PlaySound("locker card");
    Pref::SetData(engine(), kCounterKeyTu, 1);
    OfferPopUp(5, Gift(gw::EnumGetGift::X2Speed));
}

void EventUi::GetController() {
    gw::GameObject* obj = SelectedObject("GetController");
    if (!obj) return;
    const gw::Items& picked = *item;
    if (UiManager* ui = UiManager::ins; ui && ui->dieuKhien) ui->dieuKhien->SetActive(true);
    if (GameController* gc = GameController::ins) {
        // Set before the drone check, so that the check sees the remote as already held.
        gc->CheckDieuKhien = true;
        gc->CheckGetDrone();
    }
    obj->SetActive(false);
    PlaySound("remote control");
    OfferPopUp(picked.IdPopUp, Gift(picked.EnumGetGift));
    Report(ConstName::ControllerItem);
}

void EventUi::GetPin() {
    gw::GameObject* obj = SelectedObject("GetPin");
    if (!obj) return;
    const std::string& name = obj->name();
    // The pin's number comes from the end of its object name, so renaming a pin in the scene
    // changes which one is recorded. Without a number the pin is still taken, but the level
    // controller is not told.
    const std::optional<int> n = ProccessPlayer::TrailingDigit(name);
    if (!n)
        gw::Log::Warning("EventUi: pin '{}' has no number at the end of its name", name);
    else if (GameController* gc = GameController::ins)
        gc->SetPin(*n);
    obj->SetActive(false);
    PlaySound("pin");
    // The first pin of the scene offers popup 0 with the all-pins gift; later ones offer popup 1
    // with the speed gift and are all reported as Pin_2.
    if (!FirstPin) {
        OfferPopUp(0, "GetAllPin");
        FirstPin = true;
        Report("Pin_1");
    } else {
        OfferPopUp(1, Gift(gw::EnumGetGift::X2Speed));
        Report("Pin_2");
    }
}

void EventUi::Gun() {
    gw::GameObject* obj = SelectedObject("Gun");
    if (!obj) return;
    const int popup = item->IdPopUp;
    ShowKey(kIconGun);
    if (GameController* gc = GameController::ins) gc->SetData(GameController::kGun);
    obj->SetActive(false);
    PlaySound("gun");
    Pref::SetData(engine(), kCounterSung, 1);
    OfferPopUp(popup, Gift(gw::EnumGetGift::X2Speed));
    Report(ConstName::GunItem);
}

void EventUi::Cong8() {
    gw::GameObject* obj = SelectedObject("Cong8");
    if (!obj) return;
    ShowKey(kIconHandcuffs);
    if (GameController* gc = GameController::ins) gc->SetData(GameController::kHandcuffs);
    obj->SetActive(false);
    PlaySound("handcuffs");
    Pref::SetData(engine(), kCounterCongtay, 1);
    // Only the first handcuffs of the scene offer the popup, while each pickup is counted and
    // reported.
    if (!checkFirstCong) {
        OfferPopUp(3, "GetAllCong");
        checkFirstCong = true;
    }
    Report(ConstName::CongItem);
}

// The record is the one piece of chapter one's equipment here that offers no popup.
void EventUi::HoSo() {
    gw::GameObject* obj = SelectedObject("HoSo");
    if (!obj) return;
    ShowKey(kIconRecord);
    if (GameController* gc = GameController::ins) gc->SetData(GameController::kRecord);
    obj->SetActive(false);
    PlaySound("criminal record");
    Pref::SetData(engine(), kCounterHoSo, 1);
    Report(ConstName::HoSoItem);
}

void EventUi::HuyHieu() {
    gw::GameObject* obj = SelectedObject("HuyHieu");
    if (!obj) return;
    const int popup = item->IdPopUp;
    ShowKey(kIconBadge);
    if (GameController* gc = GameController::ins) gc->SetData(GameController::kBadge);
    // The arrow exists only where a first map is present, so both the map and the arrow are
    // checked before it is hidden.
    if (Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
        map && map->arrowHuyHieu)
        map->arrowHuyHieu->SetActive(false);
    obj->SetActive(false);
    PlaySound("police badge");
    Pref::SetData(engine(), kCounterHuyHieu, 1);
    OfferPopUp(popup, Gift(gw::EnumGetGift::X2Speed));
    Report(ConstName::HuyHieuItem);
}

void EventUi::Dan() {
    gw::GameObject* obj = SelectedObject("Dan");
    if (!obj) return;
    ShowKey(kIconBullets);
    if (GameController* gc = GameController::ins) gc->SetData(GameController::kBullets);
    obj->SetActive(false);
    PlaySound("bullet");
    Pref::SetData(engine(), kCounterDan, 1);
    // Read back after the write above, so this pickup is included. A stored count of 3 still
    // offers the popup and reports 3, a count of 4 only reports, and 6 does neither.
    const int stored = Pref::GetData(engine(), kCounterDan);
    if (stored <= 3) OfferPopUp(4, "GetX2Dan");
    if (stored <= 5) AnalyticsSet::SetItem(engine(), stored);
}

// Works from `openDoor` rather than `item`, so it needs SetItem to have found a door button
// component on the selection.
void EventUi::OpenDoor() {
    if (!openDoor) {
        gw::Log::Warning("EventUi: a door button was pressed with no button selected");
        return;
    }
    // A button already marked open does nothing, so its door is not triggered twice.
    if (openDoor->Open) return;
    if (!openDoor->OpenDoor) {
        gw::Log::Warning("EventUi: door button '{}' drives no door", openDoor->gameObject().name());
        return;
    }
    openDoor->OpenDoor->Fn_OpenDoor();
}

void EventUi::SetNumber() {
    // Needed before `item->Number` is read in either branch below, the warning included.
    if (!SelectedObject("SetNumber")) return;
    Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
    if (map && map->Elevator)
        map->Elevator->SetMove(item->Number);
    else
        gw::Log::Warning("EventUi: no elevator for floor {} in this scene", item->Number);
}

// Moves the drone to the spot for the player's current area. An area number outside the list, or
// an empty slot, leaves the drone where it is.
void EventUi::SetDroneStart() {
    gw::Transform* const* spot = gw::ElementAt(Pos, AddressPlayer, "EventUi.Pos");
    if (spot && *spot && DronePl) {
        // Only the yaw is taken from the spot; its pitch and roll are ignored.
        DronePl->SetPosition((*spot)->position());
        // The drone's view faces the way its spot does.
        if (setCamControlDrone) setCamControlDrone->FaceYaw((*spot)->eulerAngles().y);
    } else if (!DronePl)
        gw::Log::Warning("EventUi: the drone's root is not set");
    // Both flags are set whether or not the drone was moved.
    CheckFirstTele = true;
    CheckFirstDrone = true;
}
