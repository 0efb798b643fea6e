#pragma once
// An extra volume that tells its elevator whether the player is inside the cabin.

#include "engine/core/Component.h"

class ControllerElevator;

class SetPlayerInElevator : public gw::Behaviour {
    GW_COMPONENT(SetPlayerInElevator, gw::Behaviour);

  public:
    ::ControllerElevator* ControllerElevator = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;
    void OnTriggerExit(gw::Collider& other) override;
};
