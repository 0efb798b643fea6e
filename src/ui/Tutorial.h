#pragma once
// A tutorial overlay that goes away at the first tap made while the start tutorial panel is shown.

#include "engine/core/Component.h"

class Tutorial : public gw::Behaviour {
    GW_COMPONENT(Tutorial, gw::Behaviour);

  public:
    void Update() override;
};
