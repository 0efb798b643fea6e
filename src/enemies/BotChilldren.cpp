/*
 * Turns contact between the player and this trigger into a single catch. Contact is tested at each
 * physics step; the first one with a moving player latches isFinish, halts the robot and starts a
 * RotationCamera sequence on both robot and player.
 */
#include "enemies/BotChilldren.h"

#include "boot/Tag.h"
#include "enemies/ProccessBotMap2.h"
#include "enemies/RandomMovement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "player/PlayerMovement.h"
#include "player/ProccessPlayer.h"

void BotChilldren::OnTriggerStay(gw::Collider& other) {
    if (isFinish || !HasTag(other.gameObject(), Tag::Player_Tag)) return;
    const bool moving = (BotMap2 && BotMap2->checkPlayerMove) ||
                        (PlayerMovement && PlayerMovement->CheckMovePlayer2);
    if (!moving) return;
    // Tested before isFinish is set, so a zone without a robot stays armed.
    if (!RandomMovement) {
        gw::Log::Warning("BotChilldren '{}': no robot to catch with", gameObject().name());
        return;
    }
    RandomMovement->StopAgent();
    // A robot left without its finished flag would catch again at the next step.
    isFinish = true;
    // Either flag being false makes ProccessBotMap2::OnTriggerStay return before Move1; CheckMove1
    // still blocks it when the player's movement raises checkPlayerMove again.
    if (BotMap2) {
        BotMap2->checkPlayerMove = false;
        BotMap2->CheckMove1 = false;
    }
    RandomMovement->StartSequence(
        RandomMovement->RotationCamera(&other.gameObject().transform(), 0));
    RandomMovement->IsMove1 = false;
    RandomMovement->isRun = false;
    RandomMovement->StopRun();
    ProccessPlayer* pp = GameController::ins ? GameController::ins->ProccessPlayer : nullptr;
    if (pp && pp->gameObject().activeInHierarchy())
        pp->StartSequence(pp->RotationCamera(&transform(), 0, false));
    else
        gw::Log::Warning("BotChilldren: no player events to turn the camera");
}
