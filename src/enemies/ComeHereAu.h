#pragma once
// The sheriff's calls while he waits for the player the second time: every 6 s, for as long as
// the component is enabled, one of his two call lines on the effects source. Enabling it again
// starts with a full 6 s wait.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class ComeHereAu : public gw::Behaviour {
    GW_COMPONENT(ComeHereAu, gw::Behaviour);

  public:
    static constexpr float kCallSeconds = 6.0f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    gw::Sequence Calls();
    gw::Sequence calls_;
};
