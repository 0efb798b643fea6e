#pragma once
// Breakable glass: its pieces fall apart when it shatters.

#include <vector>

#include "engine/core/Component.h"

namespace gw {
class Rigidbody;
}

class SetBreak : public gw::Behaviour {
    GW_COMPONENT(SetBreak, gw::Behaviour);

  public:
    std::vector<gw::Rigidbody*> bodys;

    void SetBreakGame();
};
