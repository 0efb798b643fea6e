/*
 * Turns show, fire, reload and idle requests into animator calls, each skipped when no animator is
 * set.
 */
#include "mechanisms/Gun.h"

#include "engine/motion/Animator.h"

void Gun::OnEnable() {
    if (animator && animator->HasState("Up")) animator->Play("Up");
}

void Gun::SetAni(int index) {
    if (animator) animator->SetInteger("status", index);
}

gw::Sequence Gun::SetStay(float time) {
    co_await gw::WaitForSeconds(time);
    SetAni(kIdle);
}
