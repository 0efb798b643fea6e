/*
 * Starts a timed shove when the player enters, using the movement component held by the game
 * controller.
 */
#include "player/CollisionPlayer.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "player/PlayerMovement.h"

void CollisionPlayer::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Player_Tag)) return;
    PlayerMovement* pm = GameController::ins ? GameController::ins->playerMovement : nullptr;
    if (!pm) {
        gw::Log::Warning("CollisionPlayer: no player movement, the shove is skipped");
        return;
    }
    // Both sequences start together: the first sets the shove to 2 without delay, and the second
    // returns it to 0 after 1 s.
    StartSequence(pm->SetCoillisionPlayer(0, 2));
    StartSequence(pm->SetCoillisionPlayer(1, 0));
}
