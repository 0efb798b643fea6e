#pragma once
// The menu scene's controller: shows the main menu items one after another, starts a new game,
// reloads from the last chapter load point, starts a chapter, unlocks chapters by rewarded videos,
// and runs the settings panel, the language popup and quit. Every way into the game writes the
// save-point keys first and then loads "Playing" behind the loading screen.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace gw {
class AudioSource;
class GameObject;
class Slider;
}  // namespace gw
class ChapterMenu;

class LoadMenu : public gw::Behaviour {
    GW_COMPONENT(LoadMenu, gw::Behaviour);

  public:
    gw::GameObject* Content = nullptr;
    gw::GameObject* StartGame = nullptr;
    gw::GameObject* LoadGame = nullptr;
    gw::GameObject* Setting = nullptr;
    gw::GameObject* Language = nullptr;
    gw::GameObject* Quit = nullptr;
    gw::GameObject* Setting1 = nullptr;
    gw::GameObject* checkMusic = nullptr;
    gw::GameObject* checkSfx = nullptr;
    gw::GameObject* LanguageUi = nullptr;
    gw::GameObject* LoadGameUi = nullptr;
    gw::AudioSource* mussic = nullptr;
    gw::Slider* Slider = nullptr;
    bool CheckShowOpenAds_Banner = false;
    bool CheckMussic = true;
    std::shared_ptr<gw::AsyncOperation> asyncLoad;
    std::vector<ChapterMenu*> chapterMenus;

    // The gap between two menu items appearing.
    static constexpr float kItemDelay = 0.1f;

    void OnEnable() override;
    void Start() override;

    void Btn_Start();
    void LoadChapters();
    // Chapter number 1 to 3.
    void BtnPlayChapter(int index);
    // Position in `chapterMenus`, 0-based.
    void BtnWatchAdsUnlockChapter(int index);
    void Btn_Setting();
    void ClosedSetting();
    void Btn_SetMussic();
    void Btn_SetSound();
    void langugae(bool status);
    void QuitGame();
    gw::Sequence GameHome();
    void RunGame();
    void HideChapters() {}
    void HideStart();
    void UpdateNumberunlock();

  private:
    gw::Sequence LoadMap();
    void StartLoadMap();
    void ClickSound();
    std::vector<gw::GameObject*> MenuItems() const;
    gw::Sequence home_;
};
