#pragma once
// Removes its object from the level when the player walks into its trigger.

#include "engine/core/Component.h"

class ProccessRaycastPlayer : public gw::Behaviour {
    GW_COMPONENT(ProccessRaycastPlayer, gw::Behaviour);

  public:
    void OnTriggerEnter(gw::Collider& other) override;
};
