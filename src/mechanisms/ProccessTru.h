#pragma once
// The trigger on top of a pillar: stepping onto it records the player as up on pillar `id`.

#include "engine/core/Component.h"

class ProccessTru : public gw::Behaviour {
    GW_COMPONENT(ProccessTru, gw::Behaviour);

  public:
    int id = -1;

    void OnTriggerEnter(gw::Collider& other) override;
};
