/*
 * Re-aims the robot at the player on each trigger step that passes three flags, and writes its
 * animation state.
 */
#include "enemies/ProccessBotMap2.h"

#include "boot/ConstName.h"
#include "boot/Tag.h"
#include "enemies/RandomMovement.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"

void ProccessBotMap2::OnTriggerStay(gw::Collider& other) {
    if (!checkPlayerMove || !CheckMove1 || isWin) return;
    if (!HasTag(other.gameObject(), Tag::Player_Tag)) return;
    if (RandomMovement) RandomMovement->Move1(other.gameObject().transform().position());
}

void ProccessBotMap2::SetAni(int status) {
    if (!animator) return;
    // Only 0 is replaced: SetAni(0) writes 0 or 4, while SetAni(2) writes 2.
    animator->SetInteger(ConstName::Status, status == 0 ? RanDomAni() : status);
}

int ProccessBotMap2::RanDomAni() {
    return engine().random().Range(1, 3) == 1 ? 0 : 4;
}
