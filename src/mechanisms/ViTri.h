#pragma once
// A position on chapter two's shelf.

#include "engine/core/Component.h"

class ViTri : public gw::Behaviour {
    GW_COMPONENT(ViTri, gw::Behaviour);

  public:
    // The position is empty.
    bool IsNull = false;
};
