#pragma once
// A shove volume of the pillar arena: armed by the pillar controller (`IsMove` = false), it
// shoves the player 2 units per second along +x and +z for 2 s on the next entry and disarms.

#include "engine/core/Component.h"

class SetMovePlayerMap4 : public gw::Behaviour {
    GW_COMPONENT(SetMovePlayerMap4, gw::Behaviour);

  public:
    // True: spent or not armed.
    bool IsMove = true;

    void OnTriggerEnter(gw::Collider& other) override;
};
