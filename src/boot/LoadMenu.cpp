/*
 * Runs the main menu from button press to scene change. The button handlers play the click first;
 * those that enter the game then write the save keys through Pref and call StartLoadMap, which
 * refuses a second load while asyncLoad is set. SaveGame reads those keys in the next scene, so
 * they must be stored before the load starts. RunGame and HideStart share home_, the running
 * reveal of the menu items.
 */
#include "boot/LoadMenu.h"

#include <fmt/format.h>

#include "audio/AudioManagers.h"
#include "boot/ChapterMenu.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"

namespace {

constexpr std::string_view kNumberChapter = "numberChapter";

// SaveGame writes the same keys for entries 1 and 2 when it restores the start of chapters two and
// three, so the format must stay the same in both places.
std::string UnlockKey(int index) {
    return fmt::format("numberunlock{}", index);
}

void Show(gw::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void LoadMenu::OnEnable() {
    UpdateNumberunlock();
}

void LoadMenu::Start() {
    if (ManagerAds::ins) ManagerAds::ins->ShowBanner();
    if (AudioManagers::Ins) AudioManagers::Ins->SetMusic(AudioManagers::Ins->BackGroudMenu, 1);
    RunGame();
    if (!CheckMussic && mussic) mussic->SetMute(true);
}

void LoadMenu::ClickSound() {
    if (AudioManagers::Ins) AudioManagers::Ins->SetSfx(AudioManagers::Ins->ButtonClick, 1);
}

std::vector<gw::GameObject*> LoadMenu::MenuItems() const {
    return {Content, StartGame, LoadGame, Setting, Language, Quit};
}

// Entry i pairs with the key ending in i, so reordering chapterMenus would hand stored counts to
// other chapters. With numberRewardAds 2, a count of 1 shows 1/2 and stays locked, and 2 unlocks.
void LoadMenu::UpdateNumberunlock() {
    for (std::size_t i = 0; i < chapterMenus.size(); ++i) {
        ChapterMenu* entry = chapterMenus[i];
        if (!entry) continue;
        const int watched = engine().prefs().GetInt(UnlockKey(static_cast<int>(i)), 0);
        if (entry->txtnumberRewardAds)
            entry->txtnumberRewardAds->SetText(
                fmt::format("{}/{}", watched, entry->numberRewardAds));
        const bool locked = watched < entry->numberRewardAds;
        Show(entry->lockChapter, locked);
        Show(entry->btnLockChapter, locked);
    }
}

gw::Sequence LoadMenu::GameHome() {
    // The items' coming in is only presentation: they come even while the game stands.
    for (gw::GameObject* item : MenuItems()) {
        co_await gw::WaitForSecondsRealtime(kItemDelay);
        Show(item, true);
    }
}

void LoadMenu::RunGame() {
    // One run at a time: a second start while the items are still appearing begins again.
    if (home_.valid()) StopSequence(home_);
    home_ = StartSequence(GameHome());
}

void LoadMenu::HideStart() {
    // Without this stop, a reveal still under way would switch the remaining items back on over
    // the panel just opened.
    if (home_.valid()) StopSequence(home_);
    for (gw::GameObject* item : MenuItems()) Show(item, false);
}

void LoadMenu::Btn_Start() {
    ClickSound();
    gw::Engine& e = engine();
    Pref::SetPointSave(e, 0);
    Pref::SetPointLoadChapter(e, 0);
    Pref::ResetData(e);
    StartLoadMap();
}

void LoadMenu::LoadChapters() {
    ClickSound();
    // With CheckSave back at 0, SaveGame::LoadSave goes by PointLoadChapter, which is kept here;
    // SaveGame::Start sets CheckSave again when numberChapter is 1 or 2.
    Pref::ResetData(engine());
    StartLoadMap();
}

void LoadMenu::BtnPlayChapter(int index) {
    ClickSound();
    gw::Engine& e = engine();
    // The key keeps the chapter of the first press ever.
    const int chapter = e.prefs().GetInt(kNumberChapter, index - 1);
    e.prefs().SetInt(kNumberChapter, chapter);
    gw::Log::Info("index BtnPlayChapter{}", index - 1);
    // Chapters 1, 2 and 3 begin at points 0, 3 and 6. Both keys get the same value, so LoadSave
    // lands there whichever of them CheckSave makes it read.
    switch (index) {
        case 3:
            Pref::SetPointSave(e, 6);
            Pref::SetPointLoadChapter(e, 6);
            break;
        case 2:
            Pref::SetPointSave(e, 3);
            Pref::SetPointLoadChapter(e, 3);
            break;
        case 1:
            Pref::SetPointSave(e, 0);
            Pref::SetPointLoadChapter(e, 0);
            Pref::ResetData(e);
            break;
        default:
            gw::Log::Warning("LoadMenu: no chapter {}; the save point stays", index);
            break;
    }
    StartLoadMap();
}

void LoadMenu::BtnWatchAdsUnlockChapter(int index) {
    ClickSound();
    if (index < 0 || static_cast<std::size_t>(index) >= chapterMenus.size()) {
        gw::Log::Warning("LoadMenu: no chapter entry {}", index);
        return;
    }
    if (!ManagerAds::ins) {
        gw::Log::Warning("LoadMenu: no ad manager; no video to watch");
        return;
    }
    // A video closed early counts too. The callback is bound to this menu: a result that
    // arrives after the menu has gone is dropped.
    ManagerAds::ins->ShowRewarded(*this, [this, index](bool) {
        const std::string key = UnlockKey(index);
        engine().prefs().SetInt(key, engine().prefs().GetInt(key, 0) + 1);
        UpdateNumberunlock();
    });
}

void LoadMenu::StartLoadMap() {
    // A failed LoadSceneAsync leaves asyncLoad null, so a later press may try again; after a
    // successful one nothing here resets it.
    if (asyncLoad) {
        gw::Log::Info("LoadMenu: the game scene is loading already");
        return;
    }
    StartSequence(LoadMap());
}

gw::Sequence LoadMenu::LoadMap() {
    Show(LoadGameUi, true);
    asyncLoad = engine().scenes().LoadSceneAsync(std::string(ConstName::Playing));
    if (!asyncLoad) co_return;
    // Holding activation keeps the loading screen up for at least 1.5 seconds. After that the
    // progress is checked twice a second: a load that reaches 0.9 at 1.7 seconds is let through at
    // about 2.0.
    asyncLoad->SetAllowSceneActivation(false);
    co_await gw::WaitForSeconds(1.5);
    while (asyncLoad->progress() < 0.9f) co_await gw::WaitForSeconds(0.5);
    asyncLoad->SetAllowSceneActivation(true);
}

void LoadMenu::Btn_Setting() {
    ClickSound();
    gw::Engine& e = engine();
    // Maps sensitivity 5 to 9 onto 0 to 1: the default 7 gives (7 - 5) * 0.25 = 0.5. ClosedSetting
    // undoes it with 5 + 0.5 * 4 = 7, so the two formulas must change together.
    if (Slider) Slider->SetValue((Pref::GetSensi(e) - 5.0f) * 0.25f);
    HideStart();
    Show(Setting1, true);
    Show(checkMusic, Pref::GetMussic(e));
    Show(checkSfx, Pref::GetSfx(e));
}

void LoadMenu::ClosedSetting() {
    ClickSound();
    RunGame();
    Show(Setting1, false);
    const float slider = Slider ? Slider->value() : (Pref::GetSensi(engine()) - 5.0f) * 0.25f;
    Pref::SetSensi(engine(), 5.0f + slider * 4.0f);
}

void LoadMenu::Btn_SetMussic() {
    ClickSound();
    gw::Engine& e = engine();
    const bool on = Pref::GetMussic(e);
    const bool now = !on;
    // SetMusicSfx takes both switches at once, so the one not being changed is passed from the
    // store.
    if (AudioManagers::Ins) AudioManagers::Ins->SetMusicSfx(now, Pref::GetSfx(e));
    Pref::SetMussic(e, now);
    Show(checkMusic, now);
    CheckMussic = now;
    if (mussic) mussic->SetMute(!now);
}

void LoadMenu::Btn_SetSound() {
    ClickSound();
    gw::Engine& e = engine();
    const bool on = Pref::GetSfx(e);
    if (AudioManagers::Ins) AudioManagers::Ins->SetMusicSfx(Pref::GetMussic(e), !on);
    Pref::SetSfx(e, !on);
    Show(checkSfx, !on);
}

void LoadMenu::langugae(bool status) {
    ClickSound();
    Show(LanguageUi, status);
    if (status)
        HideStart();
    else
        RunGame();
}

void LoadMenu::QuitGame() {
    ClickSound();
    ServicesOf(engine()).platform().Quit();
}
