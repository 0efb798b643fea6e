/*
 * Catches a touching object tagged Item or Rac, holds it for a time and drops it. OnCollisionEnter
 * picks the hold time, reparents the object and makes its body kinematic; Hold then plays grab and
 * release and undoes both changes. Check stays set from the catch until the rest is over, and
 * collisions in between are ignored.
 */
#include "mechanisms/ProccessHandler.h"

#include "boot/ConstName.h"
#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void ProccessHandler::OnCollisionEnter(const gw::Collision& collision) {
    if (Check || !collision.collider) return;
    gw::GameObject& other = collision.gameObject();
    float hold = 0;
    // The upper bound is never below timeMin: with timeMin 3 and timeMax 2 the range becomes 3 to
    // 3.
    if (HasTag(other, Tag::Item))
        hold = engine().random().Range(timeMin, std::max(timeMin, timeMax));
    else if (HasTag(other, Tag::Rac))
        hold = kRacHold;
    else
        return;
    // Tested before Check is set, because only the end of Hold clears it; setting it without
    // starting Hold would block the grabber.
    if (!gameObject().activeInHierarchy()) return;
    Check = true;
    // Read before SetParent below, which would otherwise make the grabber look like the home.
    const gw::Transform* home = other.transform().parent();
    heldHome_ = home ? &home->gameObject() : nullptr;
    other.transform().SetParent(Childrent ? Childrent : &transform(), true);
    if (gw::Rigidbody* body = other.GetComponent<gw::Rigidbody>()) body->SetIsKinematic(true);
    StartSequence(Hold(&other.transform(), hold));
}

gw::Sequence ProccessHandler::Hold(gw::Transform* held, float seconds) {
    const gw::Ref<gw::GameObject> heldObj = held ? &held->gameObject() : nullptr;
    SetAni(kGrab);
    co_await gw::WaitForSeconds(seconds);
    SetAni(kRelease);
    // If the object is gone after the wait, the release is skipped, but the rest still runs and
    // Check is cleared.
    if (gw::GameObject* obj = heldObj.get()) {
        // Let go where it came from, so that it stays part of its chapter.
        gw::GameObject* home = heldHome_.get();
        obj->transform().SetParent(home ? &home->transform() : nullptr, true);
        if (gw::Rigidbody* body = obj->GetComponent<gw::Rigidbody>()) body->SetIsKinematic(false);
    }
    co_await gw::WaitForSeconds(1);
    Check = false;
}

void ProccessHandler::SetAni(int status) {
    if (aniHandler) aniHandler->SetInteger(ConstName::Status, status);
}
