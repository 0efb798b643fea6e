#pragma once
// A marker for an object that moves with the puzzles; it has no data and no behaviour.

#include "engine/core/Component.h"

class MoveItem : public gw::Behaviour {
    GW_COMPONENT(MoveItem, gw::Behaviour);

  public:
};
