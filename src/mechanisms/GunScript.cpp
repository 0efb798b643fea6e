/*
 * Runs the firing cycle of a gun that holds one bullet at a time. Start makes the first bullet,
 * Btn_Fire launches the one in BulletFire, and SetFire then shows the reload and makes the next.
 * checkFire blocks further presses until SetFire ends, 0.5 + 1 + 2 = 3.5 s after the shot.
 */
#include "mechanisms/GunScript.h"

#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/Gun.h"
#include "mechanisms/RayCastGun.h"
#include "mechanisms/SetBullet.h"
#include "ui/UiManager.h"

namespace {
constexpr int kGalleryGun = 1;
constexpr float kNearZero = 1e-10f;
}  // namespace

gw::GameObject* GunScript::MakeBullet() {
    if (!Bullet) {
        gw::Log::Warning("GunScript: no bullet template");
        return nullptr;
    }
    gw::GameObject* bullet = engine().Instantiate(Bullet, Gun);
    if (!bullet) return nullptr;
    // The bullet named by a SetBullet mark wins over a component on the new object itself. The
    // result can be null, which Btn_Fire checks.
    if (SetBullet* mark = bullet->GetComponent<SetBullet>(); mark && mark->BulletFire)
        BulletFire = mark->BulletFire;
    else
        BulletFire = bullet->GetComponent<::BulletFire>();
    return bullet;
}

void GunScript::Start() {
    g = MakeBullet();
}

void GunScript::Btn_Fire() {
    if (checkFire) return;
    gw::Vec3 target = RayCastGun ? RayCastGun->SetRayCast2() : gw::Vec3{0, 0, 0};
    if (gunSet) gunSet->SetAni(Gun::kFire);
    // A target within 0.00001 units of the origin counts as no hit, since the squared length is
    // compared with 1e-10.
    if (glm::dot(target, target) < kNearZero && TargetFire)
        target = TargetFire->transform().position();
    if (BulletFire)
        BulletFire->FireBullet2(target);
    else
        gw::Log::Warning("GunScript: no bullet to fire");
    checkFire = true;
    StartSequence(SetFire());
}

gw::Sequence GunScript::SetFire() {
    UiManager* ui = UiManager::ins;
    if (ui)
        if (gw::GameObject** reload =
                gw::ElementAt(ui->FireBtnReLoadUis, kGalleryGun, "UiManager.FireBtnReLoadUis");
            reload && *reload)
            (*reload)->SetActive(true);
    co_await gw::WaitForSeconds(0.5f);
    if (gunSet) {
        gunSet->SetAni(Gun::kReload);
        // The gun returns to idle 2 s into the reload, 2.5 s after the shot.
        if (gunSet->gameObject().activeInHierarchy()) gunSet->StartSequence(gunSet->SetStay(2));
    }
    co_await gw::WaitForSeconds(1);
    MakeBullet();
    co_await gw::WaitForSeconds(2);
    checkFire = false;
}
