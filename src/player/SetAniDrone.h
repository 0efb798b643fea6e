#pragma once
// The drone's animation: state 1 once the drone is available.

#include "engine/core/Component.h"

namespace gw {
class Animator;
}

class SetAniDrone : public gw::Behaviour {
    GW_COMPONENT(SetAniDrone, gw::Behaviour);

  public:
    static SetAniDrone* instance;

    gw::Animator* Animator = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void setAni();
};
