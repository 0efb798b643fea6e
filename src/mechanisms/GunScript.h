#pragma once
// The balloon gallery's gun: unlimited bullets, one shot at a time. Each shot flies straight to
// the point under the middle of the view; a fresh bullet is made from the template 1.5 s later
// and the gun is ready again a second after that.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Sequence.h"

namespace gw {
class GameObject;
class Transform;
}  // namespace gw

class BulletFire;
class Gun;
class RayCastGun;

class GunScript : public gw::Behaviour {
    GW_COMPONENT(GunScript, gw::Behaviour);

  public:
    // Where new bullets are created.
    gw::Transform* Gun = nullptr;
    // The bullet template.
    gw::Prefab Bullet;
    // The bullet fired next.
    ::BulletFire* BulletFire = nullptr;
    bool checkFire = false;
    ::RayCastGun* RayCastGun = nullptr;
    ::Gun* gunSet = nullptr;
    // Aimed at when the ray hits nothing.
    gw::GameObject* TargetFire = nullptr;
    // The first bullet made.
    gw::GameObject* g = nullptr;

    void Start() override;

    void Btn_Fire();
    // After a shot: the reload and the next bullet.
    gw::Sequence SetFire();

  private:
    // A bullet from the template under `Gun`; null (logged) without a template.
    gw::GameObject* MakeBullet();
};
