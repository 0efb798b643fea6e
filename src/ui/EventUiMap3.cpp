// The interaction handlers of chapter three: turtle pieces are picked up one at a time and laid
// into press machines whose levers press them; shapes are picked up and put into the fridge's
// slots; the claw machine's panel and the gallery's starter enter the two mini-games, and their
// exit buttons leave them.

#include <string>

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/GameController.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Items.h"
#include "puzzles/CanGat.h"
#include "puzzles/MayDap.h"
#include "puzzles/ProccessMap3.h"
#include "puzzles/ProccessMiniGame4.h"
#include "puzzles/ProccessMinigame3_3.h"
#include "puzzles/TuLanh.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {
// A zero-based popup number: row 37 of the table in PopUpItems.cpp, its last, is ITEM_SHAPE.
constexpr int kPopUpShape = 37;

Map3* Chapter3() {
    return MapController::Ins ? MapController::Ins->Map3 : nullptr;
}

// Logs a missing laboratory under the name of what needed it and returns null; the handlers below
// test the result and leave before changing anything.
ProccessMap3* Lab(const char* what) {
    if (!ProccessMap3::Instance) gw::Log::Warning("EventUi: no laboratory for {}", what);
    return ProccessMap3::Instance;
}

// Takes a pointer to the clip member rather than the clip itself, so the hub is read only once it
// is known to exist. Without a hub the effect is skipped silently.
void PlayEffect(const AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->*clip, 1);
}
}  // namespace

void EventUi::BuildActionsMap3() {
    using gw::IdItem;
    const auto add = [this](IdItem kind, void (EventUi::*fn)()) {
        // `fn` is captured by value because the stored action outlives this call. The raw `this`
        // means the action must not run after this object is gone.
        SetAction(static_cast<int>(kind), [this, fn] { (this->*fn)(); });
    };
    add(IdItem::ManhRua, &EventUi::GetManhRua);
    add(IdItem::MayDap, &EventUi::SetMayDap);
    add(IdItem::CanGat, &EventUi::SetCanGat);
    add(IdItem::TronVuong, &EventUi::SettTronVuong);
    add(IdItem::DatVong, &EventUi::GettTronVuong);
    add(IdItem::ControllerMap3, &EventUi::ControllerMap3);
    add(IdItem::MiniGame4, &EventUi::MiniGame4);
}

void EventUi::GetManhRua() {
    gw::GameObject* obj = SelectedObject("GetManhRua");
    ProccessMap3* lab = Lab("a turtle piece");
    // `SetData` is asked last, once both pointers hold, and its false refuses the piece: the
    // object stays active and neither the HUD nor the sound reacts.
    if (!obj || !lab || !lab->SetData(item->ManhRua)) return;
    obj->SetActive(false);
    if (UiManager* ui = UiManager::ins) ui->GetManhRuaMiss();
    PlayEffect(&AudioManagers::PickItem);
}

void EventUi::SetMayDap() {
    gw::GameObject* obj = SelectedObject("SetMayDap");
    ProccessMap3* lab = Lab("a press machine");
    if (!obj || !lab || !lab->IsRua) return;
    MayDap* machine = obj->GetComponent<MayDap>();
    if (!machine) {
        gw::Log::Warning("EventUi: '{}' is no press machine", obj->name());
        return;
    }
    // The flags drop only after the machine has been found, so an object without a `MayDap` leaves
    // the carried piece as it was.
    lab->IsGet = false;
    lab->IsRua = false;
    machine->SetDap(lab->id);
    if (UiManager* ui = UiManager::ins) ui->GetManhRua();
    SetTag(*obj, Tag::None);
}

void EventUi::SetCanGat() {
    gw::GameObject* obj = SelectedObject("SetCanGat");
    if (!obj) return;
    CanGat* lever = obj->GetComponent<CanGat>();
    if (!lever) {
        gw::Log::Warning("EventUi: '{}' is no lever", obj->name());
        return;
    }
    lever->SetMayDap();
    SetTag(*obj, Tag::None);
}

// Picks a shape up, whereas `GettTronVuong`, almost the same name, lays one into a fridge slot.
// The shape number goes to the laboratory and, as text, to the stored data: shape 2 is stored as
// "2".
void EventUi::SettTronVuong() {
    gw::GameObject* obj = SelectedObject("SettTronVuong");
    ProccessMap3* lab = Lab("a shape");
    if (!obj || !lab) return;
    const int shape = item->TronVuong;
    lab->SetTronVuong(shape);
    Pref::SetDataTronVuong(engine(), std::to_string(shape));
    obj->SetActive(false);
    // The second argument is a gift name: if the video pays out, `PopUpmanager` looks its action
    // up by that name.
    OfferPopUp(kPopUpShape, "SetUpNow");
    PlayEffect(&AudioManagers::PickItem);
}

void EventUi::GettTronVuong() {
    gw::GameObject* obj = SelectedObject("GettTronVuong");
    ProccessMap3* lab = Lab("a fridge slot");
    if (!obj || !lab) return;
    const int shape = item->TronVuong;
    // The laboratory decides whether the slot accepts its shape. On false the handler leaves at
    // once, so the slot keeps its tag and the fridge is not told.
    if (!lab->GetTronVuong(shape)) return;
    if (lab->tuLanh)
        lab->tuLanh->SetTrue(shape);
    else
        gw::Log::Warning("EventUi: no fridge for the slot");
    SetTag(*obj, Tag::None);
    if (UiManager* ui = UiManager::ins) ui->SetTronVuong();
    PlayEffect(&AudioManagers::WinMap);
}

// Checks for the chapter and its claw machine before switching anything, so a scene without them
// stays in normal play. `ExistMiniGame3` takes back the controller and movement switches made
// here.
void EventUi::ControllerMap3() {
    Map3* map = Chapter3();
    if (!map || !map->MiniGame3) {
        gw::Log::Warning("EventUi: chapter three has no claw machine");
        return;
    }
    if (GameController* gc = GameController::ins) gc->SetMiniGame3(true);
    map->MiniGame3->SetMove(true);
    if (UiManager* ui = UiManager::ins) ui->StartSequence(ui->SetUiMiniGame3(0.5f, true));
}

// Each step has its own guard, so a missing controller, chapter or HUD does not keep the others
// from being switched back.
void EventUi::ExistMiniGame3() {
    if (GameController* gc = GameController::ins) gc->SetMiniGame3(false);
    if (Map3* map = Chapter3(); map && map->MiniGame3) map->MiniGame3->SetMove(false);
    if (UiManager* ui = UiManager::ins) ui->ExistMini3();
}

void EventUi::MiniGame4() {
    Map3* map = Chapter3();
    if (!map || !map->MiniGame4) {
        gw::Log::Warning("EventUi: chapter three has no balloon gallery");
        return;
    }
    if (GameController* gc = GameController::ins) gc->SetMiniGame4(true);
    UiManager* ui = UiManager::ins;
    // The controller and HUD calls are repeated on a second press; only the gallery's own start is
    // guarded below.
    if (ui) ui->StartSequence(ui->SetUiMiniGame4(0, true));
    ProccessMiniGame4& gallery = *map->MiniGame4;
    // A second press while it runs would start a second rhythm of motion changes.
    if (!gallery.IsMove && gallery.gameObject().activeInHierarchy())
        gallery.StartSequence(gallery.SetStart());
    if (ui) ui->SetMinigame3();
}

void EventUi::ExistMiniGame4() {
    if (GameController* gc = GameController::ins) gc->SetMiniGame4(false);
    if (Map3* map = Chapter3(); map && map->MiniGame4) map->MiniGame4->StopMiniGame4();
    if (UiManager* ui = UiManager::ins) ui->ExistMini4();
}
