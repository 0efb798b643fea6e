#pragma once
// A shooting target of chapter one's stage (tag "BiaDan", a solid collider for the aim ray and a
// trigger for the bullets). A shot that aims at it marks it; the marked target is knocked down
// by the first bullet to arrive and disappears 3 s later. A bullet that reaches a target no shot
// aimed at does nothing.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class Transform;
}  // namespace gw

class BiaDan : public gw::Behaviour {
    GW_COMPONENT(BiaDan, gw::Behaviour);

  public:
    static constexpr int kKnockedDown = 2;
    static constexpr float kGoneSeconds = 3.0f;

    gw::Animator* animator = nullptr;
    // A shot aimed at this target; it accepts a bullet.
    bool IsFire = false;
    // Already hit.
    bool CheckFire = false;

    void OnTriggerEnter(gw::Collider& other) override;

  private:
    gw::Sequence KnockDown(gw::Transform* bullet);
};
