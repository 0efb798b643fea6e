/*
 * Hides the lock object, sets the animator status and returns its own transform; either pointer
 * may be null.
 */
#include "mechanisms/ProccessItem.h"

#include "boot/ConstName.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Animator.h"

gw::Transform& ProccessItem::SetAni(int status) {
    if (Lock) Lock->SetActive(false);
    if (animator) animator->SetInteger(ConstName::Status, status);
    return transform();
}
