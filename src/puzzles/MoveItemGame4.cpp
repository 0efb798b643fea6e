/*
 * Drives one balloon through its path follower and takes it apart when hit. ProccessMiniGame4
 * calls SetStart, then SetReve for each drawn change, and SetPause when the gallery stops.
 * SetBreak sends off the cargo, hands the shell pieces to physics and turns the collider off.
 */
#include "puzzles/MoveItemGame4.h"

#include "audio/AudioManagers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "puzzles/FlyItem.h"

void MoveItemGame4::SetStart() {
    if (!pm) {
        gw::Log::Warning("MoveItemGame4 '{}': no path follower", name());
        return;
    }
    if (CheckFirst) {
        pm->Resume();
    } else {
        // The start waypoint is handed over before the first StartMove; later calls resume instead
        // and do not apply it again.
        pm->startPoint = PointStart;
        pm->StartMove();
    }
    CheckFirst = true;
}

void MoveItemGame4::SetPause() {
    if (pm) pm->Pause();
}

void MoveItemGame4::SetReve(int id) {
    if (!pm) return;
    switch (id) {
        case 0:
        case 3:
            // Values 0 and 3 share this branch, so two of the four possible draws give a jerk.
            pm->SetReverse(!pm->reverse());
            if (gameObject().activeInHierarchy()) StartSequence(SetReveAgain());
            break;
        case 1:
            TweenSpeed(kFastSpeed);
            break;
        case 2:
            TweenSpeed(kSlowSpeed);
            break;
        default:
            break;
    }
}

gw::Sequence MoveItemGame4::SetReveAgain() {
    co_await gw::WaitForSeconds(kJerkSeconds);
    // Flips relative to the direction at this moment, so it cancels the flip made in SetReve.
    if (pm) pm->SetReverse(!pm->reverse());
}

void MoveItemGame4::TweenSpeed(float to) {
    // The tween may outlive the follower, so each step checks the reference before writing the
    // speed.
    const gw::Ref<gw::PathFollower> follower(pm);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Value(*this, pm->speed, to, 1,
               [follower](float s) {
                   if (gw::PathFollower* f = follower.get()) f->speed = s;
               })
        .SetEase(gw::Ease::InOutBack);
}

void MoveItemGame4::SetBreak() {
    if (FlyItem) FlyItem->Fly();
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->Kinhvo, 1);
    if (VoBong) VoBong->SetParent(nullptr, true);
    for (gw::Rigidbody* piece : rbs)
        if (piece) piece->SetIsKinematic(false);
    if (collider) collider->SetEnabled(false);
}
