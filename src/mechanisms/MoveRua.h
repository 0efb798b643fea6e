#pragma once
// A marker for the turtle's moving parts; it has no data and no behaviour.

#include "engine/core/Component.h"

class MoveRua : public gw::Behaviour {
    GW_COMPONENT(MoveRua, gw::Behaviour);

  public:
};
