/*
 * Turns the first bullet contact on a marked target into a knock-down: OnTriggerEnter filters the
 * contact, then KnockDown attaches the bullet, sets the animation state and later hides the target
 * together with the attached bullet.
 */
#include "mechanisms/BiaDan.h"

#include "audio/AudioManagers.h"
#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"

void BiaDan::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Bullet) || CheckFire || !IsFire) return;
    // Set before the sequence starts, so another bullet arriving during the wait cannot start a
    // second KnockDown.
    CheckFire = true;
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->BanTrung, 1);
    StartSequence(KnockDown(&other.transform()));
}

gw::Sequence BiaDan::KnockDown(gw::Transform* bullet) {
    // The sequence runs at once up to its wait, so the bullet is still there.
    if (bullet) bullet->SetParent(&transform(), true);
    if (animator) animator->SetInteger("status", kKnockedDown);
    co_await gw::WaitForSeconds(kGoneSeconds);
    gameObject().SetActive(false);
}
