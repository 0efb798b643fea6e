#pragma once
// A floor trap of chapter two's arena: when the player steps on it, the floor piece shakes for a
// second and falls away. It works once.

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class Rigidbody;
}  // namespace gw

class SetGame2 : public gw::Behaviour {
    GW_COMPONENT(SetGame2, gw::Behaviour);

  public:
    bool IsJump = false;
    // The trap is armed.
    bool IsTrap = true;
    // The trap has been sprung.
    bool IsStart = false;
    // The floor piece that shakes.
    gw::GameObject* Parent = nullptr;
    // Its body, let fall after the shake.
    gw::Rigidbody* RbParent = nullptr;
    // Deactivated when the floor falls (its walkable surface, for one).
    gw::GameObject* SetNav = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;
};
