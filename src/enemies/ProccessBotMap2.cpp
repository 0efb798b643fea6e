/*
 * Passes the player's position to `RandomMovement->Move1` again and again during a contact, as
 * long as three flags allow it, and writes the robot's animation state.
 */
#include "enemies/ProccessBotMap2.h"

#include "boot/ConstName.h"
#include "enemies/RandomMovement.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

ProccessBotMap2::ProccessBotMap2() {
    SetReceivesFrameHooks(false);
}

void ProccessBotMap2::OnTriggerStay(gw::Collider& other) {
    if (!checkPlayerMove || !CheckMove1 || isWin) return;
    if (!other.gameObject().CompareTag(ConstName::Player_Tag)) return;
    if (RandomMovement) RandomMovement->Move1(other.gameObject().transform().position());
}

void ProccessBotMap2::SetAni(int status) {
    if (!animator) return;
    animator->SetInteger(ConstName::Status, status == 0 ? RanDomAni() : status);
}

int ProccessBotMap2::RanDomAni() {
    // The upper bound is excluded, so the draw is 1 or 2: 1 gives state 0, 2 gives state 4.
    return engine().random().Range(1, 3) == 1 ? 0 : 4;
}
