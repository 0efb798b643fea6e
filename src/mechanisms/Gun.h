#pragma once
// The gun held by the player at chapter one's shooting stage (and by the gallery's gun): its
// animator's states 1 idle, 2 fire, 3 reload, and the "Up" animation whenever it is shown.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
}

class Gun : public gw::Behaviour {
    GW_COMPONENT(Gun, gw::Behaviour);

  public:
    static constexpr int kIdle = 1;
    static constexpr int kFire = 2;
    static constexpr int kReload = 3;

    gw::Animator* animator = nullptr;

    void OnEnable() override;

    void SetAni(int index);
    // Idle again after `time` seconds.
    gw::Sequence SetStay(float time);
};
