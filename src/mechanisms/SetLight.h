#pragma once
// A light zone: walking in switches between the level's main light and the player's own.

#include "engine/core/Component.h"

namespace gw {
class Light;
}

class SetLight : public gw::Behaviour {
    GW_COMPONENT(SetLight, gw::Behaviour);

  public:
    static constexpr float kOnIntensity = 0.8f;
    static constexpr float kFadeSeconds = 0.5f;

    // The zone lights the level up (and puts the player's light out).
    bool IsOn = false;
    gw::Light* lightMain = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;
};
