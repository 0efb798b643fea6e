#pragma once
// The robot's detection zone: while a moving player stays inside, the robot runs to where the
// player is, step by step. A player standing still is not followed. It also holds the robot's
// animator and the flag the player's movement writes.

#include "engine/core/Component.h"

namespace gw {
class Animator;
}

class RandomMovement;

class ProccessBotMap2 : public gw::Behaviour {
    GW_COMPONENT(ProccessBotMap2, gw::Behaviour);

  public:
    ::RandomMovement* RandomMovement = nullptr;
    // The player is moving now (written by the player's movement in every chapter).
    bool checkPlayerMove = false;
    // The zone may start chases.
    bool CheckMove1 = true;
    // The robot is finished (caught the player, or the bookcases are done).
    bool isWin = false;
    gw::Animator* animator = nullptr;

    void OnTriggerStay(gw::Collider& other) override;

    // Sets the animation state; 0 becomes the random idle state.
    void SetAni(int status);
    int RanDomAni();
};
