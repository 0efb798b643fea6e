#pragma once
// A trigger that opens its door when the sheriff walks into it; it works once.

#include "engine/core/Component.h"

class OpenDoor;

class SetOpenDoor : public gw::Behaviour {
    GW_COMPONENT(SetOpenDoor, gw::Behaviour);

  public:
    ::OpenDoor* OpenDoor = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;
};
