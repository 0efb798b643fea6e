// The shooting stage of chapter one, on `EventUi` because the HUD binds the fire button to that
// one object. The stage runs: gun shown -> ready -> shot (1 s) -> reload (3.5 s) -> ready, until
// the bullets or the shot clock run out; then the stage end decides with the hits counted.

#include <fmt/format.h>

#include <cstddef>
#include <string>

#include "audio/AudioManagers.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/GameController.h"
#include "level/MapController.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/Gun.h"
#include "mechanisms/RayCastGun.h"
#include "ui/EventUi.h"
#include "ui/TimeLeft.h"
#include "ui/UiManager.h"

namespace {

constexpr float kOfferRestSeconds = 8.0f;
constexpr int kPopUpDoubleShot = 15;
constexpr int kPopUpOneBullet = 16;

int BulletStock() {
    GameController* gc = GameController::ins;
    return gc ? gc->chapter1.Bullets() : 0;
}

void PlaySfx(AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->*clip, 1);
}

}  // namespace

void EventUi::Btn_Fire() {
    const int n = BulletStock();
    if (IdBullet >= n || checkFire || stageEnded_) return;
    GameController* gc = GameController::ins;

    gw::Vec3 target{0, 0, 0};
    if (RayCastGun) {
        BiaDan* struck = nullptr;
        target = RayCastGun->SetRayCast(struck);
        // The hit counts when the ray finds the target, before the bullet arrives; a target
        // already aimed at (by a shot or the double shot) counts no second time.
        if (struck && !struck->IsFire) {
            struck->IsFire = true;
            if (gc) gc->SetFire();
        }
    } else {
        gw::Log::Warning("EventUi: no aim ray; the shot goes to the fallback point");
    }
    if (gunSet) gunSet->SetAni(::Gun::kFire);
    if (TimeLeft::ins) TimeLeft::ins->StopTimeFire();
    if (glm::dot(target, target) < 1e-10f && TargetFire)
        target = TargetFire->transform().position();

    LoadBullets(IdBullet);
    if (BulletFire** bullet = gw::ElementAt(BulletFires, IdBullet, "EventUi.BulletFires");
        bullet && *bullet)
        (*bullet)->FireBullet(target);
    checkFire = true;
    IdBullet += 1;
    const int r = n - IdBullet;
    UiManager* ui = UiManager::ins;
    if (ui) ui->SetDataBullet(r);

    const int hits = gc ? gc->FireFire : 0;
    if (!checkDelay && ui) {
        if (r >= 2 && r <= 5) {
            checkDelay = true;
            ui->SetPopUp(kPopUpDoubleShot, "ShootX2");
            StartSequence(ClearDelay());
        } else if ((r == 1 && hits == 0) || (r == 0 && hits <= 2)) {
            ui->SetPopUp(kPopUpOneBullet, "Get1Bullet");
        }
    }
    StartSequence(SetBullet());
}

gw::Sequence EventUi::ClearDelay() {
    co_await gw::WaitForSeconds(kOfferRestSeconds);
    checkDelay = false;
}

// Spends a bullet for the double shot without passing through Btn_Fire, so no extra reload starts.
// With a stock of 5 and one shot fired, IdBullet goes from 1 to 2 and the HUD shows 3.
void EventUi::SetX2Shoot() {
    IdBullet += 1;
    if (UiManager* ui = UiManager::ins) ui->SetDataBullet(BulletStock() - IdBullet);
}

gw::Sequence EventUi::SetBullet() {
    co_await gw::WaitForSeconds(1);
    // Bullets bought meanwhile count.
    if (IdBullet < BulletStock()) {
        if (UiManager* ui = UiManager::ins) {
            if (gw::GameObject** reload =
                    gw::ElementAt(ui->FireBtnReLoadUis, 0, "UiManager.FireBtnReLoadUis");
                reload && *reload)
                (*reload)->SetActive(true);
        }
        StartSequence(SetFireBullet());
    } else {
        StartSequence(SetWinMap());
    }
}

gw::Sequence EventUi::SetFireBullet() {
    co_await gw::WaitForSeconds(0.5f);
    if (gunSet) {
        gunSet->SetAni(::Gun::kReload);
        gunSet->StartSequence(gunSet->SetStay(2));
    }
    co_await gw::WaitForSeconds(1);
    // A bought bullet has no place in the gun yet.
    LoadBullets(IdBullet);
    if (gw::GameObject** shown = gw::ElementAt(ParentBullets, IdBullet, "EventUi.ParentBullets");
        shown && *shown)
        (*shown)->SetActive(true);
    co_await gw::WaitForSeconds(2);
    if (TimeLeft::ins) TimeLeft::ins->StartTimeFire();
    checkFire = false;
}

bool EventUi::LoadBullets(int index) {
    if (index < 0) return false;
    const auto needed = static_cast<std::size_t>(index) + 1;
    if (BulletFires.size() >= needed) return true;
    if (!BulletTemplate) {
        gw::Log::Warning("EventUi: no bullet template to load shot {}", index + 1);
        return false;
    }
    gw::Transform* gun = gunSet ? &gunSet->transform() : nullptr;
    while (BulletFires.size() < needed) {
        const std::size_t i = BulletFires.size();
        while (ParentBullets.size() <= i) {
            const std::string name = fmt::format("ParentBullets[{}]", ParentBullets.size());
            gw::GameObject* holder =
                engine().Instantiate([name] { return gw::GameObject::Create(name); }, gun);
            if (!holder) {
                gw::Log::Warning("EventUi: could not make the gun's holder {}", name);
                return false;
            }
            // Shown when the reload brings it up.
            holder->SetActive(false);
            ParentBullets.push_back(holder);
        }
        gw::GameObject* holder = ParentBullets[i];
        gw::GameObject* made =
            engine().Instantiate(BulletTemplate, holder ? &holder->transform() : gun);
        BulletFire* bullet = made ? made->GetComponent<BulletFire>() : nullptr;
        if (!bullet) {
            gw::Log::Warning("EventUi: the bullet template made no bullet for shot {}", i + 1);
            return false;
        }
        made->SetName(fmt::format("BulletFires[{}]", i));
        BulletFires.push_back(bullet);
    }
    return true;
}

gw::Sequence EventUi::SetWinMap() {
    // The shot clock and the last shot can both end the stage; it ends once.
    if (stageEnded_) co_return;
    stageEnded_ = true;
    checkFire = true;
    co_await gw::WaitForSeconds(1);
    GameController* gc = GameController::ins;
    if (gc && gc->chapter1.ShootingWon()) {
        if (MapController::Ins) MapController::Ins->ProccessFinishMap1();
        PlaySfx(&AudioManagers::WinMap);
        if (UiManager* ui = UiManager::ins) {
            ui->StartSequence(ui->SetFire(false, 0, 0));
            ui->SetUiPause(true);
        }
    } else {
        if (gc) gc->Proccess3();
        PlaySfx(&AudioManagers::LosedMap);
    }
}
