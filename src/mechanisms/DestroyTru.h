#pragma once
// A breakable pillar: a charging buffalo that reaches it shakes it for a second, after which its
// fragments fall. A numbered pillar counts towards the arena's defeat rule.

#include <vector>

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace gw

class DestroyTru : public gw::Behaviour {
    GW_COMPONENT(DestroyTru, gw::Behaviour);

  public:
    static constexpr float kShakeSeconds = 1.0f;

    // The fragments, kinematic until the collapse.
    std::vector<gw::Rigidbody*> rbs;
    // The fragments' collider objects, moved to the drone's layer as they fall.
    std::vector<gw::GameObject*> clds;
    // The pillar's climbing aid, removed 1 s after the hit.
    gw::GameObject* JumpPlayer = nullptr;
    bool IsDestroy = false;
    // The pillar's number for the defeat rule; -1 is not counted.
    int IdTru = -1;
    // Disappears with the hit; may be empty.
    gw::GameObject* DieuKhien = nullptr;
    // The part that shakes.
    gw::Transform* TruMain = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;

  private:
    gw::Sequence RemoveJump();
    void Collapse();
};
