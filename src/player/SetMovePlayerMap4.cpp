/*
 * Starts two movement sequences on the player's own component at the first player entry after
 * arming.
 */
#include "player/SetMovePlayerMap4.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "player/PlayerMovement.h"

void SetMovePlayerMap4::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Player_Tag) || IsMove) return;
    // Spent before the lookup, so an entry that finds no player movement uses up the arming too.
    IsMove = true;
    PlayerMovement* pm = GameController::ins ? GameController::ins->playerMovement : nullptr;
    if (!pm) {
        gw::Log::Warning("SetMovePlayerMap4: no player movement, the shove is skipped");
        return;
    }
    pm->StartSequence(pm->SetCoillisionPlayer(0, 2));
    pm->StartSequence(pm->SetCoillisionPlayer(2, 0));
}
