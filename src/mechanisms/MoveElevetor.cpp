/*
 * Moves a lift cabin by tween and hands the game on when the player steps in. Both ways of moving
 * go through the delayed MoveEle sequence: GetTransformAndMove sends the cabin to target,
 * OnTriggerEnter to the local origin. The trigger also attaches the player, saves the next
 * chapter's point and starts the UI's StartConverMap; checkMove lets it do so once.
 */
#include "mechanisms/MoveElevetor.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "player/PlayerMovement.h"
#include "services/AnalyticsSet.h"
#include "ui/UiManager.h"

namespace {
// The first save point of chapter two, where the ride leads.
constexpr int kNextChapterPoint = 3;
}  // namespace

gw::Sequence MoveElevetor::MoveEle(gw::Vec3 to, float time) {
    co_await gw::WaitForSeconds(time);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .LocalMove(transform(), to, kMoveSeconds)
        .OnComplete([] {
            if (UiManager* ui = UiManager::ins) ui->SetUiPause(true);
        });
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->ThangMay, 1);
}

gw::Sequence MoveElevetor::MoveEle(float time) {
    return MoveEle(target, time);
}

gw::Transform& MoveElevetor::GetTransformAndMove(float time) {
    // The sequence waits on its own, so the transform is returned before the cabin reaches its
    // stop. An inactive lift returns it without moving.
    if (gameObject().activeInHierarchy()) StartSequence(MoveEle(time));
    return transform();
}

void MoveElevetor::SetAni(int status) {
    if (animator) animator->SetInteger(ConstName::Status, status);
}

void MoveElevetor::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Player_Tag) || checkMove || !CheckFinish) return;
    checkMove = true;
    // The collider's own object is the fallback rider when no playerMovement is known.
    gw::GameObject* rider = &other.gameObject();
    if (GameController* gc = GameController::ins; gc && gc->playerMovement) {
        PlayerMovement& pm = *gc->playerMovement;
        pm.StartSequence(pm.SetPausePlayer(false, 0));
        rider = &pm.gameObject();
    }
    // The player becomes a child of the cabin before the move begins, and so is carried along by
    // it.
    rider->transform().SetParent(&transform(), true);
    StartSequence(MoveEle(gw::Vec3{0, 0, 0}, 1));
    UiManager* ui = UiManager::ins;
    if (ui) ui->SetRatePopUpStart();
    gw::Engine& e = engine();
    Pref::SetPointLoadChapter(e, kNextChapterPoint);
    Pref::SetPointSave(e, kNextChapterPoint);
    if (ui) ui->StartSequence(ui->StartConverMap(2, 1, 1));
    AnalyticsSet::SetEvent(e, "WinGame_1");
}
