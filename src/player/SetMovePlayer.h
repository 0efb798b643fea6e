#pragma once
// The grace period of chapter two's robot: after the player stops, `CheckMovePlayer2` stays
// true for `time` more seconds unless the player moves again first. `PlayerMovement` starts
// `CheckPause` on this component when the player stops and stops this component's sequences
// when the player moves, so a pending grace period is cancelled.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class PlayerMovement;

class SetMovePlayer : public gw::Behaviour {
    GW_COMPONENT(SetMovePlayer, gw::Behaviour);

  public:
    ::PlayerMovement* PlayerMovement = nullptr;
    // Seconds of grace after the player stops.
    float time = 1.0f;

    // After `time` s: `PlayerMovement.CheckMovePlayer2` = false.
    gw::Sequence CheckPause();
    // false starts the grace period; true marks the player as moving and cancels it.
    void SetPlayerTrue(bool status);
    // The two operations `PlayerMovement` uses.
    void StartGrace();
    void CancelGrace();
};
