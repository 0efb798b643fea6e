/*
 * Moves a pillar or column by tweening its local position, with a sound for each move. IsTru picks
 * the kind of move in Move; MoveDown treats both kinds alike.
 */
#include "mechanisms/TruController.h"

#include "audio/AudioManagers.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "player/SetMovePlayerMap4.h"

namespace {
const gw::Vec3 kLowered{0.08f, 0, 0};

void PlayNangTru() {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->NangTru, 1);
}
}  // namespace

void TruController::Move() {
    PlayNangTru();
    if (IsTru) {
        // Keeps x and z, so a pillar at (2, -3, 5) goes to (2, 0, 5).
        const gw::Vec3 at = transform().localPosition();
        MoveTru(gw::Vec3{at.x, 0, at.z}, kRiseSeconds);
        return;
    }
    if (SetMovePlayerMap4) SetMovePlayerMap4->IsMove = false;
    MoveTru(gw::Vec3{0, 0, 0}, kSlideSeconds);
}

void TruController::MoveDown() {
    if (SetMovePlayerMap4) SetMovePlayerMap4->IsMove = true;
    PlayNangTru();
    // An absolute local position, not an offset from where the piece stands.
    MoveTru(kLowered, kRiseSeconds);
}

void TruController::MoveTru(const gw::Vec3& a, float time) {
    engine().ModuleOrCreate<gw::TweenEngine>().LocalMove(transform(), a, time);
}
