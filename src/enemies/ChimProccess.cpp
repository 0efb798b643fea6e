/*
 * Takes a bird through its opening flight, its approach to the player and its return. CheckFinish
 * turns the level's data check into checkAttack and sends the agent to the player; contact then
 * leads to Attack or, for bird 0, to Meet. Meet chains SetMoveAgain and SetFinishPath, which wait
 * out the flight back to the perch before player and sheriff go on. The agent is switched on for
 * each flight and off at contact and on the perch.
 */
#include "enemies/ChimProccess.h"

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "enemies/ProccessSheriff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/TweenEngine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "player/CameraShake.h"
#include "player/ProccessPlayer.h"
#include "services/AnalyticsSet.h"
#include "ui/UiManager.h"

namespace {

ProccessPlayer* Player() {
    GameController* gc = GameController::ins;
    return gc ? gc->ProccessPlayer : nullptr;
}

// Takes the clip as a member pointer, so it is read only once an AudioManagers instance is known
// to exist; without one the call is silent.
void PlaySfx(AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->*clip, 1);
}

}  // namespace

void ChimProccess::OnEnable() {
    SetRivive();
}

void ChimProccess::SetAni(int status) {
    if (anim) anim->SetInteger("status", status);
}

void ChimProccess::SetRivive() {
    if (!pos) return;
    transform().SetLocalRotation(gw::Quat{1, 0, 0, 0});
    transform().SetPosition(pos->position());
}

void ChimProccess::StartMove() {
    if (ToadSterPath)
        ToadSterPath->StartMove();
    else
        gw::Log::Warning("ChimProccess: bird {} has no opening path", id);
    SetAni(kFly);
    if (au && Pref::GetSfx(engine())) au->SetMute(false);
}

void ChimProccess::FinishPath() {
    gameObject().SetActive(false);
    if (au) au->SetMute(true);
}

void ChimProccess::ProccessBird(int Status, gw::Transform* parent) {
    SetAni(Status);
    transform().SetParent(parent, true);
}

void ChimProccess::SetRunToPlayer(const gw::Vec3& target) {
    if (!nav) return;
    nav->SetEnabled(true);
    nav->SetDestination(target);
}

void ChimProccess::SetOff() {
    if (nav) nav->SetEnabled(false);
}

void ChimProccess::CheckFinish() {
    GameController* gc = GameController::ins;
    // When the check holds, each bird attacks. Otherwise, or without a controller, bird 0 flies
    // out peacefully while a bird with another id rests and stays where it is.
    if (gc && gc->CheckData()) {
        SetAni(kFly);
        checkAttack = true;
    } else {
        if (id != 0) {
            SetAni(kRest);
            return;
        }
        checkAttack = false;
        SetAni(kFly);
    }
    ProccessPlayer* player = Player();
    if (!player) {
        gw::Log::Warning("ChimProccess: no player to fly to");
        return;
    }
    // The agent flies on the walkable mesh from where the bird is, not from under the sheriff.
    transform().SetParent(nullptr, true);
    SetRunToPlayer(player->transform().position());
}

void ChimProccess::OnTriggerEnter(gw::Collider& other) {
    // checkCol also protects the flight back: without it, brushing the player again would reach
    // SetOff and strand the bird on its way to the perch.
    if (checkCol || !HasTag(other.gameObject(), Tag::Player_Tag)) return;
    SetOff();
    if (checkAttack)
        Attack();
    else if (id == 0)
        Meet();
}

void ChimProccess::Attack() {
    if (CameraShake::instance) CameraShake::instance->ShakeCamera();
    // The camera turn and the analytics event belong to bird 0 alone, so a second attacking bird
    // does not repeat them.
    if (id == 0) {
        if (ProccessPlayer* player = Player())
            player->StartSequence(player->RotationCamera(&transform(), 0, false));
        AnalyticsSet::SetEvent(engine(), "LosedGame_1_1");
    }
    SetAni(kAttack);
    PlaySfx(&AudioManagers::ChimAttack);
    if (UiManager* ui = UiManager::ins) ui->StartSequence(ui->SetOver(2, LossKind::Birds));
}

void ChimProccess::Meet() {
    SetAni(kMeet);
    PlaySfx(&AudioManagers::ChimWin);
    if (ProccessPlayer* player = Player())
        player->StartSequence(player->RotationCamera(&transform(), 0, true));
    checkCol = true;
    StartSequence(SetMoveAgain());
}

gw::Sequence ChimProccess::SetMoveAgain() {
    co_await gw::WaitForSeconds(4);
    SetAni(kFly);
    if (pos) SetRunToPlayer(pos->position());
    StartSequence(SetFinishPath());
}

gw::Sequence ChimProccess::SetFinishPath() {
    // Without a perch the chain ends here, and neither ContinueMovePlayer nor Proccess3 is called
    // from it.
    if (!pos) {
        gw::Log::Warning("ChimProccess: bird {} has no perch to return to", id);
        co_return;
    }
    // Polls once a second, first after a full second. A distance of 0.9 ends the wait, while
    // exactly 1.0 goes on.
    do {
        co_await gw::WaitForSeconds(1);
    } while (gw::math::Distance(transform().position(), pos->position()) >= kPerchReach);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .LocalRotate(transform(), gw::Quat{1, 0, 0, 0}, 1)
        .OnComplete([this] {
            // Runs when the 1 s turn is complete, so player and sheriff are released only after
            // the bird has settled.
            if (ProccessPlayer* player = Player())
                player->StartSequence(player->ContinueMovePlayer(true, 0));
            if (sheriff) sheriff->Proccess3();
            SetOff();
            SetAni(kRest);
        });
}
