#pragma once
// Marks a book object of the library; it carries no behaviour of its own.

#include "engine/core/Component.h"

class Books : public gw::Behaviour {
    GW_COMPONENT(Books, gw::Behaviour);

  public:
};
