#pragma once
// What the sheriff walks into, reported to him: his path markers (tag "SetToadSter", each works
// once; marker 1 starts the television sequence) and the first door (tag "Door", once).

#include <string_view>

#include "engine/core/Component.h"

class ProccessSheriff;

class ControllSheriff : public gw::Behaviour {
    GW_COMPONENT(ControllSheriff, gw::Behaviour);

  public:
    ::ProccessSheriff* ProccessSheriff = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;

    // What marker 1 does, without the check for the drone (for editor-bound events).
    void Porccees1();

  private:
    void Marker(gw::GameObject& marker);
    void FirstDoor();
};
