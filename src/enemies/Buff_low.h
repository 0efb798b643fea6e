#pragma once
// Chapter two's charging buffalo. Its entrance (started by `Map2.ProccessDomDom`) dashes it at
// the fence, which gives way; it then runs to where the player stood, and crossing the arena's
// entry shuts the door behind it. From then on it charges without end: it picks the pillar the
// player stands on, or the player's spot on the ground, turns to it, waits 5 s and dashes there.
// A dash breaks the pillar it reaches; touching the player ends the game (the player's own
// trigger reacts to the buffalo's tag).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace gw

class OpenDoor;
class RaoChanController;

class Buff_low : public gw::Behaviour {
    GW_COMPONENT(Buff_low, gw::Behaviour);

  public:
    // Animation states.
    static constexpr int kButted = 0;
    static constexpr int kRun = 1;
    static constexpr int kRam = 2;
    static constexpr int kReady = 3;
    static constexpr int kCharge = 4;
    static constexpr int kAfterCharge = 5;
    static constexpr float kTurnSeconds = 1.0f;
    static constexpr float kAimSeconds = 5.0f;
    static constexpr float kDashSeconds = 0.5f;

    // Runs the buffalo to the player; disabled while it charges.
    gw::NavMeshAgent* nav = nullptr;
    gw::Animator* animator = nullptr;
    RaoChanController* roaChanController = nullptr;
    // The fence has been rammed.
    bool PhaCua = false;
    // The pillars, by pillar number.
    std::vector<gw::Transform*> Pillars;
    gw::Vec3 TargetAttack{0, 0, 0};
    // A dash is moving; pillars only break while it is true.
    bool IsAttack = false;
    // The pillar aimed at by the last charge at a pillar.
    int IdTruHuc = -1;
    // The arena's door, shut when the buffalo enters.
    OpenDoor* door = nullptr;

    void OnTriggerEnter(gw::Collider& other) override;

    gw::Sequence AttackDoor(float time);
    gw::Sequence Run(float time);
    gw::Sequence ProccessAttack();
    // Chooses the next charge's target and starts it.
    void StartGame();
    // Stops everything and charges at the player.
    void SetStopBuff();
    void SetStart();
    void StopAgent();
    void SetAni(int status);

  private:
    gw::Sequence StartGameAfter(float time);
    // Ends a charge once a physics step has met the buffalo where its dash ended.
    gw::Sequence EndCharge(double dashEnd);
    // The player's position now; false (logged) when there is no player.
    bool PlayerPosition(gw::Vec3& out) const;
};
