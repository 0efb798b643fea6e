/*
 * Drives the buffalo's entrance and its repeating dashes with timed sequences, tweens and
 * triggers. SetStart leads to AttackDoor, whose tween ends in Run; the entry trigger then
 * schedules StartGame, which picks a target and starts ProccessAttack, and the end of that dash
 * calls StartGame again. TargetAttack and IdTruHuc carry the choice from one step to the next. Run
 * enables the navigation agent, and the entry trigger disables it before the charges move the
 * transform by tween.
 */
#include "enemies/Buff_low.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Tag.h"
#include "enemies/RaoChanController.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/TweenEngine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/OpenDoor.h"
#include "player/ProccessPlayer.h"

namespace {
constexpr float kArenaPause = 2.0f;
constexpr float kRunAfterFence = 3.0f;
constexpr float kRunAfterDoor = 2.0f;
}  // namespace

void Buff_low::SetAni(int status) {
    if (animator) animator->SetInteger(ConstName::Status, status);
}

bool Buff_low::PlayerPosition(gw::Vec3& out) const {
    const ProccessPlayer* pp = GameController::ins ? GameController::ins->ProccessPlayer : nullptr;
    if (!pp) {
        gw::Log::Warning("Buff_low: no player to run at");
        return false;
    }
    out = pp->transform().position();
    return true;
}

gw::Sequence Buff_low::AttackDoor(float time) {
    co_await gw::WaitForSeconds(time);
    const Map2* m2 = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    if (!m2 || !m2->TargetRaoChan) {
        gw::Log::Warning("Buff_low: no fence target to dash at");
        co_return;
    }
    SetAni(kCharge);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Move(transform(), m2->TargetRaoChan->position(), kDashSeconds)
        .SetEase(gw::Ease::InCubic)
        .OnComplete([this] {
            if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->TrauHucCua, 1);
            SetAni(kButted);
            StartSequence(Run(kRunAfterDoor));
        });
}

gw::Sequence Buff_low::Run(float time) {
    co_await gw::WaitForSeconds(time);
    SetAni(kRun);
    gw::Vec3 player;
    // The player's position is read after the wait and handed over once, so the run ends where the
    // player stood at that moment.
    if (!nav || !PlayerPosition(player)) co_return;
    nav->SetEnabled(true);
    nav->SetDestination(player);
}

void Buff_low::OnTriggerEnter(gw::Collider& other) {
    gw::GameObject& obj = other.gameObject();
    if (HasTag(obj, Tag::RaoChan)) {
        if (PhaCua) return;
        PhaCua = true;
        if (roaChanController) roaChanController->SetAttackCua();
        SetAni(kRam);
        StartSequence(Run(kRunAfterFence));
    } else if (HasTag(obj, Tag::SetBuff)) {
        if (door) door->Fn_CloseDoor();
        // Switching the entry trigger off keeps a second contact from starting another charge
        // cycle beside the first.
        obj.SetActive(false);
        if (nav) nav->SetEnabled(false);
        SetAni(kReady);
        StartSequence(StartGameAfter(kArenaPause));
    }
}

gw::Sequence Buff_low::StartGameAfter(float time) {
    co_await gw::WaitForSeconds(time);
    StartGame();
}

void Buff_low::StartGame() {
    const GameController* gc = GameController::ins;
    gw::Vec3 aim;
    gw::Transform* const* pillar = nullptr;
    // An idTru of -1 means no pillar. With idTru 2 and a filled third entry the charge goes to
    // that pillar; a missing or null entry falls back to the player's position.
    if (gc && gc->IsUp && gc->idTru >= 0)
        pillar = gw::ElementAt(Pillars, gc->idTru, "Buff_low.Pillars");
    if (pillar && *pillar) {
        IdTruHuc = gc->idTru;
        aim = (*pillar)->position();
    } else if (!PlayerPosition(aim)) {
        return;
    }
    TargetAttack = aim;
    StartSequence(ProccessAttack());
}

gw::Sequence Buff_low::ProccessAttack() {
    gw::TweenEngine& tweens = engine().ModuleOrCreate<gw::TweenEngine>();
    const float heading = gw::math::FacingHeading(transform().position(), TargetAttack);
    tweens.Rotate(transform(), gw::Vec3{0, heading, 0}, kTurnSeconds);
    // The turn is not awaited, so its 1 s runs inside these 5 s and leaves about 4 s of standing
    // aimed before the dash.
    co_await gw::WaitForSeconds(kAimSeconds);
    IsAttack = true;
    SetAni(kCharge);
    // Keeps the buffalo's own height: from y 0, a target at (4, 3, 7) becomes (4, 0, 7).
    const gw::Vec3 to{TargetAttack.x, transform().position().y, TargetAttack.z};
    tweens.Move(transform(), to, kDashSeconds).SetEase(gw::Ease::InCubic).OnComplete([this] {
        // Cleared before StartGame reads it, or the same pillar would be chosen again. If the
        // player has gone from pillar 2 to 3 during the charge, the numbers differ and 3 stays for
        // the next choice.
        if (GameController* gc = GameController::ins; gc && IdTruHuc == gc->idTru) gc->idTru = -1;
        // A frame's physics steps run before its tweens: the spot where the dash ends is met only
        // by the next step, and the charge lasts until then, so that a pillar it ends in breaks
        // however far the last frame carried it (a long dash at a low frame rate).
        StartSequence(EndCharge(engine().time().fixedTime));
        SetAni(kAfterCharge);
        StartGame();
    });
}

gw::Sequence Buff_low::EndCharge(double dashEnd) {
    // Strictly greater, because an equal time means no physics step has run since the dash ended.
    // With dashEnd at 10.00 and steps of 0.02 s, the charge ends at 10.02.
    co_await gw::WaitUntil([this, dashEnd] { return engine().time().fixedTime > dashEnd; });
    IsAttack = false;
}

void Buff_low::SetStopBuff() {
    StopAllSequences();
    // A dash in flight would start a second charge cycle when it lands.
    engine().ModuleOrCreate<gw::TweenEngine>().Kill(transform());
    // StopAllSequences may have ended a waiting EndCharge, so the flag has to be cleared by hand.
    IsAttack = false;
    if (nav) nav->SetEnabled(false);
    gw::Vec3 player;
    if (!PlayerPosition(player)) return;
    TargetAttack = player;
    StartSequence(ProccessAttack());
}

void Buff_low::SetStart() {
    SetAni(kReady);
    StartSequence(AttackDoor(2));
}

void Buff_low::StopAgent() {
    if (nav) nav->SetEnabled(false);
}
