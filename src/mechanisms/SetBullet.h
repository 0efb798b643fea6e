#pragma once
// Marks a bullet template: the gallery's gun takes the bullet component of each copy from here.

#include "engine/core/Component.h"

class BulletFire;

class SetBullet : public gw::Behaviour {
    GW_COMPONENT(SetBullet, gw::Behaviour);

  public:
    ::BulletFire* BulletFire = nullptr;
};
