/*
 * Shows progress as the water's y scale, with index as the count and i as the matching height.
 * SetScale advances both and, on the last press, writes the save values before presenting the win.
 * SetDataSacle rebuilds the height from index and can present the win again without saving.
 * SetScaleFinish fills the tank and hands over to the finale when its tween completes.
 */
#include "puzzles/WaterHeal.h"

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "level/GameController.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "puzzles/ProccessMap3.h"
#include "ui/UiManager.h"

namespace {
constexpr int kSavePointWin = 10;
constexpr int kMissionWin = 11;
}  // namespace

void WaterHeal::TweenTo(float y, float seconds) {
    engine().ModuleOrCreate<gw::TweenEngine>().Scale(transform(), gw::Vec3{1, y, 1}, seconds);
}

void WaterHeal::PresentWin() {
    if (UiManager* ui = UiManager::ins) ui->SetUiMission(kMissionWin);
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->WinMap, 1);
    if (GameController* gc = GameController::ins) gc->SetCamMap3();
    Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
    if (map && map->BtnWin)
        map->BtnWin->SetUnLockButton();
    else
        gw::Log::Warning("WaterHeal: chapter three has no win button");
}

void WaterHeal::SetScale() {
    index += 1;
    i += kStep;
    TweenTo(i, 1);
    // Presses one to five stop here; the sixth, at a height of about 0.6, goes on.
    if (index <= kPresses - 1) return;
    Pref::SetPointSave(engine(), kSavePointWin);
    Pref::SetCheckSave(engine(), 1);
    PresentWin();
}

void WaterHeal::SetDataSacle() {
    // The caller must set index first: 4 gives a height of 0.4.
    i = static_cast<float>(index) * kStep;
    TweenTo(i, 1);
    if (index == kPresses) PresentWin();
}

void WaterHeal::SetScaleFinish() {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->LayMau, 1);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Scale(transform(), gw::Vec3{1, 1, 1}, 2)
        .OnComplete([] {
            if (ProccessMap3* lab = ProccessMap3::Instance)
                lab->SetStartRua();
            else
                gw::Log::Warning("WaterHeal: no laboratory for the finale");
        });
}
