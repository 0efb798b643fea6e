#pragma once
// A trigger that closes its door when the sheriff (or, with `CheckBot` false, the player) walks
// into it; it works once.

#include "engine/core/Component.h"

class OpenDoor;

class SetClosedDoor : public gw::Behaviour {
    GW_COMPONENT(SetClosedDoor, gw::Behaviour);

  public:
    ::OpenDoor* OpenDoor = nullptr;
    // Also relock the control's lamp.
    bool checkUnlockLight = true;
    // React to the sheriff; false: react to the player.
    bool CheckBot = true;

    void OnTriggerEnter(gw::Collider& other) override;
};
