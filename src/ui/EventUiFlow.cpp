// The game-flow buttons of `EventUi`: pause and continue, back to the menu, the revive offered
// by the game-over screen, and the speed boost bought with a rewarded video.

#include <optional>
#include <string>
#include <string_view>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/GameController.h"
#include "player/PlayerMovement.h"
#include "services/AnalyticsSet.h"
#include "services/ManagerAds.h"
#include "services/ShowRate.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// The pause screen comes in before game time stops.
constexpr float kPauseDelay = 0.6f;
constexpr float kBoostSeconds = 15;
constexpr float kBoostFactor = 2;
// A revive away from chapter one's revive point reloads the game scene this much later.
constexpr float kReloadDelay = 0.1f;
// Chapter one's revive point: reviving there keeps the scene.
constexpr int kRevivePointInPlace = 1;

void PlayButtonClick() {
    if (AudioManagers* audio = AudioManagers::Ins)
        audio->SetSfx(audio->ButtonClick, 1);
    else
        gw::Log::Warning("EventUi: no audio hub for the button click");
}

gw::AudioSource* MusicSource() {
    return AudioManagers::Ins ? AudioManagers::Ins->Music : nullptr;
}

// The analytics event of a paid revive, by the stored save point.
std::optional<std::string_view> ReviveEvent(int pointSave) {
    switch (pointSave) {
        case 1:
            return "CheckRivive_1_1";
        case 2:
            return "CheckRivive_1_2";
        case 3:
            return "CheckRivive_2_1";
        case 4:
        case 5:
            return "CheckRivive_2_2";
        case 7:
            return "CheckRivive_3_3";
        case 8:
            return "CheckRivive_3_4";
        case 9:
            return "CheckRivive_3_6";
        case 10:
            return "CheckRivive_3_0";
        default:
            return std::nullopt;
    }
}

// The analytics event of a paid boost, by the chapter's first save point.
std::optional<std::string_view> SpeedUpEvent(int pointLoadChapter) {
    if (pointLoadChapter < 0) return std::nullopt;
    if (pointLoadChapter <= 2) return "CHECK_SPEEDUP_MAP1";
    if (pointLoadChapter <= 5) return "CHECK_SPEEDUP_MAP2";
    if (pointLoadChapter <= 8) return "CHECK_SPEEDUP_MAP3";
    return std::nullopt;
}

}  // namespace

void EventUi::Pause() {
    // Pressed while time already stands (a popup's freeze), a pending pause would wait in frozen
    // game time and land 0.6 s after the next continue, freezing the game for good.
    if (engine().time().timeScale != 0) {
        // A second press while the first freeze is pending keeps one freeze, not two.
        CancelPendingPause();
        pauseGame_ = StartSequence(PauseGame(true));
    }
    if (UiManager::ins)
        UiManager::ins->SetPauseGame(true);
    else
        gw::Log::Warning("EventUi: no HUD for the pause screen");
    if (gw::AudioSource* music = MusicSource()) music->Pause();
    if (GameController::ins) StartSequence(GameController::ins->SetPause(true, 0));
    PlayButtonClick();
}

gw::Sequence EventUi::PauseGame(bool /*check*/) {
    co_await gw::WaitForSeconds(kPauseDelay);
    SetPause(0);
}

void EventUi::SetPause(int status) {
    engine().time().timeScale = status <= 0 ? 0.0f : 1.0f;
}

void EventUi::CancelPendingPause() {
    if (pauseGame_.valid()) StopSequence(pauseGame_);
    pauseGame_ = {};
}

void EventUi::EndPause() {
    CancelPendingPause();
    UiManager* ui = UiManager::ins;
    if (!ui || !ui->UiPauseGame || !ui->UiPauseGame->activeSelf()) return;
    ResumeFromPause();
}

void EventUi::ResumeFromPause() {
    if (UiManager::ins) UiManager::ins->SetPauseGame(false);
    SetPause(1);
    if (gw::AudioSource* music = MusicSource()) music->UnPause();
    if (GameController::ins) StartSequence(GameController::ins->SetPause(false, 0));
}

void EventUi::Btn_Continue() {
    CancelPendingPause();
    ResumeFromPause();
    PlayButtonClick();
}

void EventUi::ContinueGame() {
    SetPause(1);
}

void EventUi::Btn_Home() {
    if (ManagerAds::ins)
        ManagerAds::ins->ShowInterstitial();
    else
        gw::Log::Warning("EventUi: no ad manager for the interstitial");
    if (AudioManagers::Ins && AudioManagers::Ins->SFX) AudioManagers::Ins->SFX->Stop();
    PlayButtonClick();
    // The menu loads at the end of this frame; a freeze landing before then would stop it.
    CancelPendingPause();
    SetPause(1);
    engine().scenes().LoadScene(std::string(ConstName::MenuGame));
}

void EventUi::SetLoadScene() {
    engine().scenes().LoadScene(UiManager::kGameSceneIndex);
}

gw::Sequence EventUi::LoadSceneAfter(float time) {
    co_await gw::WaitForSeconds(time);
    SetLoadScene();
}

void EventUi::Revive() {
    if (!ManagerAds::ins) {
        gw::Log::Warning("EventUi: no ad manager; the revive is not offered");
        return;
    }
    ManagerAds::ins->ShowRewarded(*this, [this](bool rewarded) { OnRevive(rewarded); });
}

void EventUi::OnRevive(bool rewarded) {
    if (!rewarded) return;
    // The revive starts play again: no pause stands over it, and no loss already on its way
    // (a second attacker's) shows the game-over screen again.
    EndPause();
    if (UiManager::ins) UiManager::ins->StopGameOver();
    const int pointSave = Pref::GetPointSave(engine());
    if (pointSave == kRevivePointInPlace) {
        if (UiManager::ins) {
            UiManager::ins->SetAcGameOver(false);
            UiManager::ins->SetUiMission(1);
        }
        if (GameController::ins)
            GameController::ins->SetRevive1();
        else
            gw::Log::Warning("EventUi: no level controller to revive");
        if (SaveGame::instance)
            SaveGame::instance->SetSavePlayer();
        else
            gw::Log::Warning("EventUi: no restore to place the player again");
    } else {
        StartSequence(LoadSceneAfter(kReloadDelay));
        // The reloaded scene reads the held cards back from the list, so the list is written
        // afresh: appended to, it would gain the same cards again at every revive.
        Pref::ResetDataKeyCard(engine());
        if (GameController::ins)
            Pref::SetDataKeyCard(engine(), GameController::ins->card);
        else
            gw::Log::Warning("EventUi: no level controller; no key cards to keep");
    }
    if (ShowRate::ins) ShowRate::ins->SetReward();
    if (const auto name = ReviveEvent(pointSave)) AnalyticsSet::SetRivive(engine(), *name);
}

void EventUi::X2_Speed() {
    PlayButtonClick();
    if (!ManagerAds::ins) {
        gw::Log::Warning("EventUi: no ad manager; the boost is not offered");
        return;
    }
    ManagerAds::ins->ShowRewarded(*this, [this](bool rewarded) { OnX2Speed(rewarded); });
}

void EventUi::OnX2Speed(bool rewarded) {
    if (!rewarded) return;
    Get_X2_Speed();
    if (ShowRate::ins) ShowRate::ins->SetReward();
    if (const auto name = SpeedUpEvent(Pref::GetPointLoadChapter(engine())))
        AnalyticsSet::SetRivive(engine(), *name);
}

void EventUi::Get_X2_Speed() {
    // Without a player there is nothing to boost, and nothing to undo 15 s later.
    if (!ScaleSpeed(kBoostFactor)) return;
    if (UiManager::ins) UiManager::ins->Speed(true);
    StartSequence(ResetSpeed());
}

gw::Sequence EventUi::ResetSpeed() {
    co_await gw::WaitForSeconds(kBoostSeconds);
    if (UiManager::ins) UiManager::ins->Speed(false);
    ScaleSpeed(1 / kBoostFactor);
}

bool EventUi::ScaleSpeed(float factor) {
    PlayerMovement* movement = GameController::ins ? GameController::ins->playerMovement : nullptr;
    if (!movement) {
        gw::Log::Warning("EventUi: no player movement for the speed boost");
        return false;
    }
    movement->speed *= factor;
    return true;
}
