/*
 * Springs the trap in two stages: the trigger latches IsStart and starts a shake tween, and the
 * tween's completion deactivates SetNav and hands the piece to physics.
 */
#include "enemies/SetGame2.h"

#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void SetGame2::OnTriggerEnter(gw::Collider& other) {
    if (!IsTrap || IsStart || !HasTag(other.gameObject(), Tag::Player_Tag)) return;
    // Latched before the Parent check, so a trap with no floor piece is spent too.
    IsStart = true;
    if (!Parent) return;
    // The shake belongs to the floor piece; the trap may be gone when it ends.
    const gw::LifeId alive = lifeId();
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .ShakePosition(Parent->transform(), 1.0f, 0.02f, 10, 90.0f, false, true)
        .SetEase(gw::Ease::InOutSine)
        .OnComplete([this, alive] {
            if (!alive.alive()) return;
            if (SetNav) SetNav->SetActive(false);
            if (RbParent) RbParent->SetIsKinematic(false);
        });
}
