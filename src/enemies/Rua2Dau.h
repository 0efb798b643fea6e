#pragma once
// The two-headed turtle, chapter three's last enemy. Activated by the tank's finale, it shatters
// its glass, grows to full size, roars while the exit door opens, then chases the player over the
// walkable surface until the player escapes through the exit (`StopRun`) or is touched (game
// over). Every activation runs the whole entrance again.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace gw

class SetBreak;

class Rua2Dau : public gw::Behaviour {
    GW_COMPONENT(Rua2Dau, gw::Behaviour);

  public:
    static constexpr int kStand = 0;
    static constexpr int kChase = 1;
    static constexpr int kAttack = 2;
    static constexpr float kFullScale = 2.0f;
    static constexpr float kGrowSeconds = 2.0f;

    gw::NavMeshAgent* Agent = nullptr;
    // The player; set when the turtle is activated.
    gw::Transform* player = nullptr;
    gw::Animator* animator = nullptr;
    // The glass it shatters on its entrance.
    ::SetBreak* SetBreak = nullptr;
    // The chase is on.
    bool Run = false;

    Rua2Dau();
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(gw::Collider& other) override;

    // The player escaped: standing, no chase, the agent off.
    void StopRun();
    void SetAiRua(gw::Transform* pos);
    void SetAni(int status);
    // The roar, the exit door, then the chase.
    gw::Sequence StartRua();
    // One frame later: the attack, its sound and the camera shake.
    gw::Sequence SetAttack();
};
