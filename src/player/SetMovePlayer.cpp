/*
 * Clears `CheckMovePlayer2` through a delayed sequence that renewed movement cancels.
 */
#include "player/SetMovePlayer.h"

#include "engine/core/GameObject.h"
#include "player/PlayerMovement.h"

gw::Sequence SetMovePlayer::CheckPause() {
    const gw::LifeId alive = lifeId();
    co_await gw::WaitForSeconds(time);
    // The component may be destroyed during the wait, so its life is checked before any member is
    // read.
    if (!alive.alive()) co_return;
    if (PlayerMovement) PlayerMovement->CheckMovePlayer2 = false;
}

void SetMovePlayer::SetPlayerTrue(bool status) {
    if (status) {
        if (PlayerMovement) PlayerMovement->CheckMovePlayer2 = true;
        CancelGrace();
    } else {
        StartGrace();
    }
}

void SetMovePlayer::StartGrace() {
    StartSequence(CheckPause());
}

void SetMovePlayer::CancelGrace() {
    StopAllSequences();
}
