#pragma once
// A press machine's lever: pulling it presses the loaded piece.

#include "engine/core/Component.h"

namespace gw {
class Animator;
}

class MayDap;

class CanGat : public gw::Behaviour {
    GW_COMPONENT(CanGat, gw::Behaviour);

  public:
    static constexpr int kPulled = 1;

    ::MayDap* MayDap = nullptr;
    // State 1 = pulled.
    gw::Animator* Animator = nullptr;

    // The pull: the machine presses, the lever goes down, a speed boost is offered.
    void SetMayDap();
    // The lever shown pulled.
    void SetAni();
};
