/*
 * Breaks a pillar once, when a Buff_low object touches it during an attack. The hit sets
 * IsDestroy, starts the delayed removal of JumpPlayer and shakes TruMain; the end of the shake
 * calls Collapse, which lets the fragments fall. Without a TruMain the collapse follows at once.
 */
#include "mechanisms/DestroyTru.h"

#include "audio/AudioManagers.h"
#include "boot/Tag.h"
#include "enemies/Buff_low.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"

void DestroyTru::OnTriggerEnter(gw::Collider& other) {
    if (IsDestroy || !HasTag(other.gameObject(), Tag::Buff_low)) return;
    const Map2* m2 = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    // A buffalo that merely walks into the pillar leaves it standing.
    if (!m2 || !m2->buff_Low || !m2->buff_Low->IsAttack) return;
    IsDestroy = true;
    StartSequence(RemoveJump());
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->HucTru, 1);
    if (TruMain) {
        // The life id is captured along with this, so a shake that completes after the component
        // is gone does not call Collapse on it.
        const gw::LifeId alive = lifeId();
        engine()
            .ModuleOrCreate<gw::TweenEngine>()
            .ShakePosition(*TruMain, kShakeSeconds, 0.02f, 10, 90.0f, false, true)
            .SetEase(gw::Ease::InOutSine)
            .OnComplete([this, alive] {
                if (alive.alive()) Collapse();
            });
    } else {
        Collapse();
    }
    if (IdTru != -1) {
        if (GameController* gc = GameController::ins) gc->SetTruDestroy(IdTru);
    }
    if (DieuKhien) DieuKhien->SetActive(false);
}

gw::Sequence DestroyTru::RemoveJump() {
    co_await gw::WaitForSeconds(1);
    if (JumpPlayer) JumpPlayer->SetActive(false);
}

void DestroyTru::Collapse() {
    for (gw::Rigidbody* rb : rbs)
        if (rb) rb->SetIsKinematic(false);
    // If the layer name gives a negative number, the objects keep their layer, though the bodies
    // are released all the same.
    const int drone = gw::LayerMask::NameToLayer("Drone");
    for (gw::GameObject* c : clds)
        if (c && drone >= 0) c->SetLayer(drone);
}
