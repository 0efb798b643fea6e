#pragma once
// Removes its object from the level when the player walks into its trigger.

#include "engine/core/Component.h"

class ProccessRaycastPlayer : public gw::Behaviour {
  public:
    ProccessRaycastPlayer() { SetReceivesFrameHooks(false); }
    void OnTriggerEnter(gw::Collider& other) override;
};
