#pragma once
// Starts the in-scene advertising SDK (ads placed on surfaces inside the 3D scene) when its scene
// starts. Nothing else talks to that SDK.

#include "engine/core/Component.h"

class intgas : public gw::Behaviour {
    GW_COMPONENT(intgas, gw::Behaviour);

  public:
    void Start() override;
};
