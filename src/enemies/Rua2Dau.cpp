/*
 * Hands the turtle from phase to phase: enabling starts a scale tween, the tween's end starts the
 * entrance sequence, and that sequence sets Run. Run gates both the steering in FixedUpdate and
 * the trigger, so contact with the player does nothing before the chase. The touch that ends the
 * chase clears Run, then starts the attack and game-over sequences.
 */
#include "enemies/Rua2Dau.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/TweenEngine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/SetBreak.h"
#include "player/CameraShake.h"
#include "player/ProccessPlayer.h"
#include "puzzles/ProccessMap3.h"
#include "ui/UiManager.h"

namespace {
constexpr int kMissionChase = 12;
constexpr float kOverDelay = 2.5f;

ProccessPlayer* PlayerEvents() {
    GameController* gc = GameController::ins;
    return gc ? gc->ProccessPlayer : nullptr;
}

// Takes a pointer to member so that a caller can name a clip without an AudioManagers instance;
// the instance is read only after its null check.
void PlaySfx(const AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->*clip, 1);
}
}  // namespace

Rua2Dau::Rua2Dau() = default;

void Rua2Dau::OnEnable() {
    ProccessPlayer* events = PlayerEvents();
    player = events ? &events->transform() : nullptr;
    if (!player) gw::Log::Warning("Rua2Dau: no player to chase");
    if (SetBreak) SetBreak->SetBreakGame();
    // The turtle may be gone before the tween ends, so both callbacks hold a Ref and ask it again
    // on each call.
    const gw::Ref<Rua2Dau> self(this);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Value(*this, 0, kFullScale, kGrowSeconds,
               [self](float s) {
                   if (Rua2Dau* r = self.get()) r->transform().SetLocalScale({s, s, s});
               })
        .OnComplete([self] {
            // A turtle deactivated while growing must not start its entrance.
            if (Rua2Dau* r = self.get(); r && r->gameObject().activeInHierarchy())
                r->StartSequence(r->StartRua());
        });
}

void Rua2Dau::FixedUpdate() {
    if (!Run || !player || !Agent || !Agent->enabled()) return;
    Agent->SetDestination(player->position());
}

void Rua2Dau::OnTriggerEnter(gw::Collider& other) {
    if (!Run || !HasTag(other.gameObject(), Tag::Player_Tag)) return;
    // Cleared first, so that a further contact cannot start the attack and the game over a second
    // time.
    Run = false;
    if (Agent) Agent->SetEnabled(false);
    if (ProccessPlayer* events = PlayerEvents())
        events->StartSequence(events->RotationCamera(&transform(), 0, false));
    StartSequence(SetAttack());
    if (UiManager* ui = UiManager::ins)
        ui->StartSequence(ui->SetOver(kOverDelay, LossKind::Turtle));
    if (ProccessMap3* lab = ProccessMap3::Instance) lab->SetAudio(false);
}

gw::Sequence Rua2Dau::StartRua() {
    PlaySfx(&AudioManagers::TiengRong);
    if (UiManager* ui = UiManager::ins) ui->SetUiMission(kMissionChase);
    co_await gw::WaitForSeconds(1);
    Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
    // Without a map or an exit the camera turn is skipped, but the chase still starts.
    gw::Transform* exit = map ? map->SetCuaWin() : nullptr;
    ProccessPlayer* events = PlayerEvents();
    if (events && exit) events->StartSequence(events->RotationCamera(exit, 0, true));
    co_await gw::WaitForSeconds(1);
    // Reached about 4 seconds after activation: 2 of growth, then two waits of 1. The agent is
    // switched back on because a touch or StopRun in an earlier activation left it off.
    Run = true;
    if (Agent && !Agent->enabled()) Agent->SetEnabled(true);
    SetAni(kChase);
    if (events) events->StartSequence(events->ContinueMovePlayer(true, 0));
}

gw::Sequence Rua2Dau::SetAttack() {
    co_await gw::WaitForSeconds(0);
    SetAni(kAttack);
    PlaySfx(&AudioManagers::QuaiTanCong);
    if (CameraShake* shake = CameraShake::instance)
        shake->ShakeCamera();
    else
        gw::Log::Warning("Rua2Dau: no camera shake");
}

void Rua2Dau::StopRun() {
    SetAni(kStand);
    Run = false;
    if (Agent) Agent->SetEnabled(false);
}

// Does not look at Run: during a chase the next FixedUpdate replaces this destination with the
// player's position.
void Rua2Dau::SetAiRua(gw::Transform* pos) {
    if (pos && Agent && Agent->enabled()) Agent->SetDestination(pos->position());
}

void Rua2Dau::SetAni(int status) {
    if (animator) animator->SetInteger(ConstName::Status, status);
}
