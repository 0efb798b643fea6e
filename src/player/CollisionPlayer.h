#pragma once
// A shove volume: every entry of the player shoves it 2 units per second along +x and +z for
// 1 s. The shove's two steps run on this volume's object, so switching the volume off within
// the second leaves the shove going until another shove ends it.

#include "engine/core/Component.h"

class CollisionPlayer : public gw::Behaviour {
    GW_COMPONENT(CollisionPlayer, gw::Behaviour);

  public:
    void OnTriggerEnter(gw::Collider& other) override;
};
