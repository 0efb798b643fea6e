#pragma once
// One of chapter one's two pins; with the remote control they make the drone available.

#include "engine/core/Component.h"

class Pin : public gw::Behaviour {
    GW_COMPONENT(Pin, gw::Behaviour);

  public:
    // This pin has been taken (set by the level controller).
    bool CheckPin = false;
};
