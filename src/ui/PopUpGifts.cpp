// The gifts of the reward popups: what a paid rewarded video grants, by gift name. The map is
// filled when the scene starts; a gift whose chapter is not in the scene is logged and skipped.
// Chapter two's gifts are in PopUpmanagerBooks.cpp.

#include <cstddef>
#include <iterator>
#include <string_view>

#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/ControllerElevator.h"
#include "player/PlayerMovement.h"
#include "puzzles/ProccessMap3.h"
#include "services/AnalyticsSet.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace {

// The double shot's bullet leaves the player turned a quarter left.
constexpr float kShotHeading = -90;
// The pickup icons of `EventUi::SetKey`.
constexpr int kHandcuffIcon = 1;
constexpr int kRecordIcon = 5;
// The stored counters of `Pref::SetData`.
constexpr int kStoredHandcuffs = 0;
constexpr int kStoredBullets = 2;

// Logs a missing controller under the gift's name and returns null, so a gift action only has to
// test the result. `gift` serves the log alone.
GameController* Level(std::string_view gift) {
    if (!GameController::ins)
        gw::Log::Warning("PopUpmanager: no level controller for the gift {}", gift);
    return GameController::ins;
}

EventUi* Events(std::string_view gift) {
    if (!EventUi::instance)
        gw::Log::Warning("PopUpmanager: no button handler for the gift {}", gift);
    return EventUi::instance;
}

Map1* ChapterOne(std::string_view gift) {
    Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
    if (!map) gw::Log::Warning("PopUpmanager: no chapter one in the scene for the gift {}", gift);
    return map;
}

// The holder of chapter two or three, or null (logged) when the scene has none.
template <class Holder>
Holder* Chapter(Holder* MapController::*field, std::string_view chapter, std::string_view gift) {
    // The member pointer picks the chapter: `&MapController::Map3` makes `Holder` the type `Map3`,
    // and the field is read only when the controller exists.
    Holder* map = MapController::Ins ? MapController::Ins->*field : nullptr;
    if (!map)
        gw::Log::Warning("PopUpmanager: no chapter {} in the scene for the gift {}", chapter, gift);
    return map;
}

// A gift of a chapter piece this build does not have yet: logged, nothing granted.
void Unavailable(std::string_view gift, std::string_view piece) {
    gw::Log::Warning("PopUpmanager: the gift {} needs {}, which is not in this build; skipped",
                     gift, piece);
}

}  // namespace

void PopUpmanager::Start() {
    BuildGifts();
}

// Pairs two lists by position: entry i of `kGifts` becomes the action of name i in
// `ConstName::CheckWatchAdsPopUp`. Names 3 and 4 both lead to `GetX2Dan`, and name 7 leads to
// `ShootX2`.
void PopUpmanager::BuildGifts() {
    using Action = void (PopUpmanager::*)();
    // In the order of the gift names; the two bullet gifts share one action.
    constexpr Action kGifts[] = {
        &PopUpmanager::X2Speed,          &PopUpmanager::GetAllPin,       &PopUpmanager::GetAllCong,
        &PopUpmanager::GetX2Dan,         &PopUpmanager::GetX2Dan,        &PopUpmanager::GetHoSoNow,
        &PopUpmanager::GetX1HandCuffNow, &PopUpmanager::ShootX2,         &PopUpmanager::Get1Bullet,
        &PopUpmanager::Get1Book,         &PopUpmanager::GetX2Book,       &PopUpmanager::AutoSortX2,
        &PopUpmanager::RaisePillarX2,    &PopUpmanager::X2SpeedELevator, &PopUpmanager::SetUpNow,
    };
    // Compares the lengths only. A new gift needs its name and its action at the same index; two
    // swapped entries would still compile and grant each other's gift.
    static_assert(std::size(kGifts) == ConstName::CheckWatchAdsPopUp.size());
    for (std::size_t i = 0; i < std::size(kGifts); ++i) {
        const Action action = kGifts[i];
        // Captures the member pointer by value, since the loop variable is gone when the gift is
        // granted. Registering a name again replaces its action, so a repeated fill adds no
        // duplicates.
        SetAction(ConstName::CheckWatchAdsPopUp[i], [this, action] { (this->*action)(); });
    }
}

void PopUpmanager::X2Speed() {
    if (EventUi* events = Events("X2Speed")) events->Get_X2_Speed();
}

void PopUpmanager::GetAllPin() {
    if (GameController* gc = Level("GetAllPin")) gc->SetPinAll();
}

// The two halves are independent: without chapter one the controller's handcuffs are still set to
// the complete count, and without a controller the chapter is still told.
void PopUpmanager::GetAllCong() {
    if (GameController* gc = Level("GetAllCong"))
        gc->SetAll(GameController::kHandcuffs, GameController::kHandcuffsComplete);
    if (Map1* map = ChapterOne("GetAllCong")) map->GetAllCong8();
}

// The stored counter is updated even when there is no level controller. It is read back after the
// store, so the analytics call reports the value as it stands then.
void PopUpmanager::GetX2Dan() {
    Pref::SetData(engine(), kStoredBullets, 1);
    if (GameController* gc = Level("GetX2Dan")) gc->SetX2Dan();
    AnalyticsSet::SetItem(engine(), Pref::GetData(engine(), kStoredBullets));
}

// Icon, level data and chapter are looked up separately, so one that is missing is logged and the
// others still get their part.
void PopUpmanager::GetHoSoNow() {
    if (EventUi* events = Events("GetHoSoNow")) events->SetKey(kRecordIcon);
    if (GameController* gc = Level("GetHoSoNow")) gc->SetData(GameController::kRecord);
    if (Map1* map = ChapterOne("GetHoSoNow")) map->GetHoSo();
}

void PopUpmanager::GetX1HandCuffNow() {
    if (EventUi* events = Events("GetX1HandCuffs")) events->SetKey(kHandcuffIcon);
    if (GameController* gc = Level("GetX1HandCuffs")) gc->SetData(GameController::kHandcuffs);
    if (Map1* map = ChapterOne("GetX1HandCuffs")) map->GetX1Cong8();
    Pref::SetData(engine(), kStoredHandcuffs, 1);
}

// Works in two halves, first a bullet at the player's position, then a target from chapter one.
// `bullet` stays null when the template, the player or the component is missing, and the second
// half still marks the target and calls `SetFire`.
void PopUpmanager::ShootX2() {
    GameController* gc = Level("ShootX2");
    BulletFire* bullet = nullptr;
    // Null both without a controller and with a controller that has no player, so the single test
    // below covers the two cases.
    PlayerMovement* player = gc ? gc->playerMovement : nullptr;
    if (!BulletFires) {
        gw::Log::Warning("PopUpmanager: no bullet template for the double shot");
    } else if (!player) {
        gw::Log::Warning("PopUpmanager: no player to fire the double shot from");
    } else if (gw::GameObject* shot =
                   engine().Instantiate(BulletFires, player->transform().position(),
                                        gw::math::Euler(0, kShotHeading, 0))) {
        bullet = shot->GetComponent<BulletFire>();
        if (!bullet) gw::Log::Warning("PopUpmanager: the bullet template has no BulletFire");
    }
    Map1* map = ChapterOne("ShootX2");
    if (::BiaDan* target = map ? map->GetBiaDan() : nullptr) {
        target->IsFire = true;
        // The bullet is sent to where the target stands at this moment; it is given a position,
        // not the target itself.
        if (bullet) bullet->FireBullet(target->transform().position());
        if (gc) gc->SetFire();
    }
    // The shot is spent whether or not a target was left.
    if (EventUi* events = Events("ShootX2")) events->SetX2Shoot();
}

void PopUpmanager::Get1Bullet() {
    GameController* gc = Level("Get1Bullet");
    // Needed only for `IdBullet` in the HUD figure below, so a missing handler is logged but does
    // not stop the gift, unlike a missing controller.
    EventUi* events = Events("Get1Bullet");
    if (!gc) return;
    // Yields a pointer into the controller's own data, so the increment changes the real count;
    // null means there is no such entry, and the gift ends there.
    int* bullets = gw::ElementAt(gc->data, GameController::kBullets, "GameController.data");
    if (!bullets) return;
    *bullets += 1;
    // The HUD shows the count less `IdBullet`: with 3 bullets raised to 4 and `IdBullet` at 1 it
    // shows 3. Without a handler nothing is subtracted, and it shows 4.
    if (UiManager::ins) UiManager::ins->SetDataBullet(*bullets - (events ? events->IdBullet : 0));
}

void PopUpmanager::X2SpeedELevator() {
    Map3* map = Chapter(&MapController::Map3, "three", "X2SpeedEle");
    if (!map) return;
    ControllerElevator* elevator = map->Elevator;
    // An elevator that is present but inactive in the hierarchy is treated like a missing one: the
    // gift is logged and no sequence starts.
    if (elevator && elevator->gameObject().activeInHierarchy())
        elevator->StartSequence(elevator->SetSpeed());
    else
        Unavailable("X2SpeedEle", "chapter three's elevator");
}

void PopUpmanager::SetUpNow() {
    // The chapter only serves as a gate and its holder is not used; the laboratory is reached
    // through its own `Instance`.
    if (!Chapter(&MapController::Map3, "three", "SetUpNow")) return;
    if (ProccessMap3* lab = ProccessMap3::Instance)
        lab->SetUpNow();
    else
        Unavailable("SetUpNow", "chapter three's laboratory");
}
