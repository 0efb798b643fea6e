/*
 * Puts the game scene into the state of a save point. Start may first redirect the chapter keys;
 * LoadSave then settles Point, writes it back, moves the player to the matching marker and calls
 * RestorePoint, which turns on the chapter, copies its template and sets the address, mission and
 * gear. The SetSave helpers and SetMap3 hold steps that several points share. RestorePoint and
 * SetMap3 branch on Point, so it must be settled before they run. Where a scene object is missing,
 * its step is skipped and the rest goes on.
 */
#include "boot/SaveGame.h"

#include <string_view>

#include "boot/LoadData.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "enemies/ProccessSheriff.h"
#include "enemies/RandomMovement.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/MoveElevetor.h"
#include "mechanisms/OpenDoor.h"
#include "player/ProccessPlayer.h"
#include "player/SetAniDrone.h"
#include "player/SetCamControl.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

SaveGame* SaveGame::instance = nullptr;

namespace {
// LoadMenu uses the same keys: it stores numberChapter as the chapter pressed minus one and reads
// the numberunlock counts to decide the locks.
constexpr std::string_view kNumberChapter = "numberChapter";
constexpr std::string_view kNumberUnlock1 = "numberunlock1";
constexpr std::string_view kNumberUnlock2 = "numberunlock2";
}  // namespace

void SaveGame::Awake() {
    instance = this;
}

void SaveGame::OnDestroy() {
    // An older instance destroyed after a newer one has woken must not clear the newer one's
    // pointer.
    if (instance == this) instance = nullptr;
}

void SaveGame::Start() {
    gw::KeyStore& store = engine().prefs();
    const int chapter = store.GetInt(kNumberChapter, 0);
    gw::Log::Info("numberunlock{}", chapter);
    // A device whose first menu choice was chapter two or three always enters through that
    // chapter's first point unless an in-chapter save says otherwise.
    if (chapter == 1 || chapter == 2) {
        // The stored number is zero-based: 1 stands for chapter two and gives point 3, and 2 gives
        // point 6. A missing key reads as 0 and skips this block.
        const int first = chapter == 1 ? 3 : 6;
        Pref::SetPointLoadChapter(engine(), first);
        Pref::SetCheckSave(engine(), first);
        Pref::SetPointLoadChapter(engine(), first);
    }
    LoadSave();
}

void SaveGame::LoadSave() {
    gw::Engine& e = engine();
    Point = Pref::GetCheckSave(e) != 0 ? Pref::GetPointSave(e) : Pref::GetPointLoadChapter(e);
    // RestorePoint has no case for 2, so 2 becomes 1 before it is used, and the load point is
    // changed to match.
    if (Point == 2) {
        Point = 1;
        Pref::SetPointLoadChapter(e, 1);
    }
    // Keeps PointSave equal to the point in use, whichever key it came from; SetSavePlayer reads
    // it later to pick the marker.
    Pref::SetPointSave(e, Point);

    gw::Transform* const* spot =
        gw::ElementAt(PointSavesPlayer, Point, "SaveGame.PointSavesPlayer");
    // Player is what gets moved, while player gives the camera control and the player sequences;
    // they are separate fields. spot points at an array slot, so both the slot and the marker in
    // it are checked.
    if (Player && spot && *spot) {
        Player->SetPosition((*spot)->position());
        Player->gameObject().SetActive(true);
        // The marker's turn about the up axis is the way the view starts facing.
        if (player && player->sc)
            player->sc->FaceYaw((*spot)->eulerAngles().y);
        else
            gw::Log::Warning("SaveGame: no camera control, the view keeps its facing");
    } else {
        gw::Log::Warning("SaveGame: no player or no position for save point {}", Point);
    }

    RestorePoint();

    if (Point != 0) {
        if (EventUi* ui = EventUi::instance)
            ui->SetDroneStart();
        else
            gw::Log::Warning("SaveGame: no interaction handlers, the drone is not placed");
        Pref::SetFirstGet(e, 1);
    }
}

// Chapters are numbered from 1 and templates from 0: points 0 and 1 use chapter 1 with template 0,
// points 3 to 5 chapter 2 with template 1, and points 6 to 10 chapter 3 with template 2.
void SaveGame::RestorePoint() {
    gw::Engine& e = engine();
    switch (Point) {
        case 0:
            ActivateMap(1);
            SetAddress(0);
            ShowMission(0);
            CopyTemplate(0);
            break;
        case 1:
            ActivateMap(1);
            SetAddress(3);
            SetActive(3);
            SetSave1();
            ShowMission(1);
            CopyTemplate(0);
            break;
        case 3: {
            // LoadMenu reads this key as the watched-video count of entry 1, so arriving here
            // opens that entry if it asks for two videos or fewer.
            e.prefs().SetInt(kNumberUnlock1, 2);
            ShowMission(5);
            ActivateMap(2);
            SetAddress(12);
            Map2* map = MapController::Ins ? MapController::Ins->Map2 : nullptr;
            MoveElevetor* lift = map ? map->Thangmay : nullptr;
            // activeInHierarchy is also false while a parent is switched off, so asking before
            // ActivateMap(2) could skip the ride.
            if (lift && lift->gameObject().activeInHierarchy()) {
                lift->StartSequence(lift->MoveEle(lift->target, 0));
                if (player)
                    player->ProccessSavePoint3(&lift->transform());
                else
                    gw::Log::Warning("SaveGame: no player events, the lift ride is skipped");
            } else {
                gw::Log::Warning("SaveGame: chapter two has no lift to arrive by");
            }
            CopyTemplate(1);
            SetSave2();
            if (UiManager* ui = UiManager::ins) ui->SetUiPause(false);
            break;
        }
        case 4: {
            ActivateMap(2);
            Map2* map = MapController::Ins ? MapController::Ins->Map2 : nullptr;
            if (map && map->RandomMovement)
                map->RandomMovement->SetRun(true);
            else
                gw::Log::Warning("SaveGame: chapter two has no robot to start");
            GameController* gc = GameController::ins;
            if (gc) gc->GetDataBook();
            SetAddress(16);
            CopyTemplate(1);
            SetSave2();
            ShowMission(5);
            // Every book stored as placed: the bookcases are done, so the library ends here as
            // it did when the last book went in, only without the camera cut. Counted from the
            // stored record, which a scene missing some of its books cannot fool.
            if (map && gc && gc->GetSach() == 0) {
                map->SetWin();
                ShowMission(6);
            }
            break;
        }
        case 5:
            ShowMission(8);
            ActivateMap(2);
            SetAddress(19);
            CopyTemplate(1);
            SetSave2();
            SetSave5();
            if (gw::GameObject** obj = gw::ElementAt(SetObjects, 4, "SaveGame.SetObjects");
                obj && *obj)
                (*obj)->SetActive(false);
            break;
        case 6:
            e.prefs().SetInt(kNumberUnlock2, 3);
            SetMap3(21);
            SetSave2();
            // SetMap3 stops early for point 6, so the mission is shown here; points 7 to 9 get
            // mission 10 from SetMap3 itself.
            ShowMission(9);
            break;
        case 7:
            SetMap3(28);
            SetSave2();
            break;
        case 8:
            SetMap3(27);
            SetSave2();
            if (GameController* gc = GameController::ins) gc->SetMaterialMap3(false);
            break;
        case 9:
            SetSave2();
            SetMap3(26);
            break;
        case 10:
            SetMap3(22);
            SetSave2();
            break;
        default:
            gw::Log::Warning("SaveGame: save point {} restores nothing", Point);
            break;
    }
}

void SaveGame::SetSavePlayer() {
    const int index = Pref::GetPointSave(engine());
    if (player && player->Camera) player->Camera->transform().SetLocalPosition({0, 1.43f, 0});
    gw::Transform* const* spot =
        gw::ElementAt(PointSavesPlayer, index, "SaveGame.PointSavesPlayer");
    if (Player && spot && *spot) {
        const gw::Vec3 at = (*spot)->position();
        // Takes x and z from the marker but keeps the player's current height, unlike LoadSave,
        // which uses the whole position. A marker at (4, 2, 7) and a player at height 1 give (4,
        // 1, 7).
        Player->SetPosition({at.x, Player->position().y, at.z});
        Player->gameObject().SetActive(true);
    }
    if (player) player->StartSequence(player->ContinueMovePlayer(true, 0));
    Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
    if (OpenDoor** door = map ? gw::ElementAt(map->openDoors, 1, "Map1.openDoors") : nullptr;
        door && *door)
        (*door)->SetAniDoor(OpenDoor::kClosed);
}

// Switches off the objects in slots 0 to index inclusive, so 3 covers four slots. A null entry is
// passed over, while a slot that ElementAt cannot give ends the loop.
void SaveGame::SetActive(int index) {
    for (int i = 0; i <= index; ++i) {
        gw::GameObject** obj = gw::ElementAt(SetObjects, i, "SaveGame.SetObjects");
        if (!obj) return;
        if (*obj) (*obj)->SetActive(false);
    }
}

void SaveGame::CopyTemplate(int n) {
    MapController* root = MapController::Ins;
    if (!root) {
        gw::Log::Warning("SaveGame: no chapter root, template {} is not copied", n);
        return;
    }
    if (!LoadData::ins) {
        gw::Log::Warning("SaveGame: no template holder, template {} is not copied", n);
        return;
    }
    if (const gw::Prefab* map = LoadData::ins->Map(n))
        engine().Instantiate(*map, &root->transform());
}

void SaveGame::ActivateMap(int chapter) {
    MapController* root = MapController::Ins;
    gw::Behaviour* holder = nullptr;
    if (root) {
        if (chapter == 1) holder = root->Map1;
        if (chapter == 2) holder = root->Map2;
        if (chapter == 3) holder = root->Map3;
    }
    if (!holder) {
        gw::Log::Warning("SaveGame: no holder for chapter {}", chapter);
        return;
    }
    // The other chapters are left as they are; nothing here switches them off.
    holder->gameObject().SetActive(true);
}

void SaveGame::ShowMission(int id) {
    if (UiManager* ui = UiManager::ins)
        ui->SetUiMission(id);
    else
        gw::Log::Warning("SaveGame: no HUD, mission {} is not shown", id);
}

void SaveGame::SetAddress(int address) {
    if (EventUi* ui = EventUi::instance) ui->AddressPlayer = address;
}

// RestorePoint reaches this for each point it restores except 0, directly or through SetSave1. The
// flags on GameController are set before the HUD call, and a missing object skips its own part
// alone.
void SaveGame::SetSave2() {
    if (GameController* gc = GameController::ins) {
        gc->CheckDieuKhien = true;
        gc->CheckDrone = true;
    }
    UiManager* ui = UiManager::ins;
    if (ui) ui->Btn_Drone(true);
    if (SetAniDrone* ani = SetAniDrone::instance) ani->setAni();
    if (ui && ui->dieuKhien) ui->dieuKhien->SetActive(true);
}

void SaveGame::SetSave1() {
    if (Btn_OpenDoor** button = gw::ElementAt(btn_OpenDoors, 0, "SaveGame.btn_OpenDoors");
        button && *button)
        SetTag((*button)->gameObject(), Tag::None);
    SetSave2();
    if (sheriff)
        sheriff->ProccessRevive1();
    else
        gw::Log::Warning("SaveGame: no sheriff to put back at his revive spot");
}

// Point 5 lies past the bookcases, so the books are hidden and door 2 of chapter two is left open,
// with its button unlocked.
void SaveGame::SetSave5() {
    if (GameController* gc = GameController::ins)
        for (gw::GameObject* book : gc->Book)
            if (book) book->SetActive(false);
    Map2* map = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    OpenDoor** door = map ? gw::ElementAt(map->openDoors, 2, "Map2.openDoors") : nullptr;
    if (!door || !*door) return;
    (*door)->SetAniDoor(OpenDoor::kOpen);
    if ((*door)->Btn_OpenDoor) (*door)->Btn_OpenDoor->SetUnLock();
}

void SaveGame::SetMap3(int address) {
    ActivateMap(3);
    CopyTemplate(2);
    SetAddress(address);
    // Point decides how much is restored: 6 stops here, 7 to 9 go on to the cards, SetOpen and
    // mission 10, and 10 does the same without showing a mission.
    if (Point < 7) return;
    if (GameController* gc = GameController::ins) gc->SetCard();
    if (Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr)
        map->SetOpen();
    else
        gw::Log::Warning("SaveGame: no chapter-three holder to restore");
    if (Point <= 9) ShowMission(10);
}
