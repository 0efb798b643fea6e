// The boot and menu scenes played headless through the real game: the bar, the menu items, the
// menu's buttons and what they store.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "boot/LoadMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/Game.h"
#include "services/ManagerAds.h"

namespace {

// Drives one whole game at a fixed 60 frames a second and reads the results from the active scene,
// the stored prefs and the live components. Tests seed prefs or device state first, then reach the
// menu with ToMenu, act, and let frames pass wherever the menu needs time to react. Buttons are
// pressed in two ways: Click calls the button itself, while ClickAt sends a mouse press through
// input and so also tests what lies under the pointer. Time moves only through game.Tick, so a
// check sees just the frames that the test has run.
constexpr float kDt = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each TEST_F, so every test starts with its own Game that has
// not been started yet. Prefs and ad outcomes can therefore be set before boot.
class BootFlowTest : public ::testing::Test {
  protected:
    gw::Game game;
    // Bound to the engine inside game, so it must stay declared after game: members are
    // initialised in declaration order.
    gw::Engine& e = game.engine();

    // A device with a network whatever this machine's routes say, so every run is the same.
    BootFlowTest() {
        game.services().platform().SetReachability(
            gw::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    gw::Services& services() { return game.services(); }
    void Seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest whole frame: 0.7 s gives 42 frames and
        // 9.1 s gives 546. Without it, a quotient just under a whole number would lose a frame.
        const int frames = static_cast<int>(s / kDt + 0.5);
        for (int i = 0; i < frames; ++i) game.Tick(kDt);
    }
    std::string SceneName() {
        const gw::Scene* s = e.scenes().activeScene();
        // An empty name stands for no active scene, so comparisons simply fail instead of
        // dereferencing null.
        return s ? s->name() : "";
    }
    bool Active(const char* path) {
        // The argument may be a full path or a bare object name; the path is tried first. A
        // missing object counts as inactive, so a false result does not tell hidden from absent.
        gw::GameObject* go = e.FindPath(path);
        if (!go) go = e.Find(path);
        return go && go->activeInHierarchy();
    }
    void Click(const char* path) {
        // Takes a full path only, with no lookup by bare name. The ASSERTs leave just this helper
        // when they fail; the calling test runs on with the failure recorded.
        gw::GameObject* go = e.FindPath(path);
        ASSERT_NE(go, nullptr) << path;
        gw::Button* b = go->GetComponent<gw::Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->Click()) << path;
    }
    void ToMenu() {
        game.Start();
        game.Tick(kDt);
        // The bar takes 9 s; the extra 0.1 s leaves room for the scene switch.
        Seconds(9.1);
        ASSERT_EQ(SceneName(), "MenuGame");
        // The six menu items come in about 0.1 s apart, so 0.7 s is enough for the last one.
        Seconds(0.7);
    }
    gw::Rect ScreenRect(const std::string& path) {
        return Comp<gw::RectTransform>(path).ScreenRect();
    }
    // A mouse press and release at a screen point, as a player's click.
    void ClickAt(gw::Vec2 point) {
        // Pointer routing, as the headless runner and the desktop window have it.
        e.ModuleOrCreate<gw::EventSystem>();
        e.input().SetMousePosition(point);
        // Press and release each get their own frame, so the game sees the button down in one tick
        // and up in the next.
        e.input().SetMouseButton(0, true);
        game.Tick(kDt);
        e.input().SetMouseButton(0, false);
        game.Tick(kDt);
    }
    // The component of an object that must exist (a missing one fails the test).
    template <class T>
    T& Comp(const std::string& path) {
        gw::GameObject* go = e.FindPath(path);
        if (!go) go = e.Find(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        // Throws because ASSERT macros need a function returning void, and this one must return a
        // reference. GoogleTest reports the exception as a failure of the running test.
        if (!c) throw std::runtime_error("no such component at " + path);
        return *c;
    }
};

TEST_F(BootFlowTest, BarFillsForNineSecondsThenTheMenuShowsItsItemsOneByOne) {
    // Seeded with non-zero values so that the reset during boot is visible. The -1 default in the
    // reads below tells a stored 0 from a missing key.
    e.prefs().SetInt("CountPopup", 7);
    e.prefs().SetInt("CheckShowRateFirst", 1);
    game.Start();
    game.Tick(kDt);
    EXPECT_EQ(e.prefs().GetInt("CountPopup", -1), 0);
    EXPECT_EQ(e.prefs().GetInt("CheckShowRateFirst", -1), 0);
    // Belongs to the Loading scene, so it is read only while that scene is still active.
    gw::Image* bar = &Comp<gw::Image>("imgLoading");
    Seconds(4.5);
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_GT(bar->fillAmount(), 0.3f);
    EXPECT_LT(bar->fillAmount(), 0.7f);
    // Brings the total to about 8.8 s, just short of a full bar, so the scene must not have
    // changed yet.
    Seconds(4.3);
    EXPECT_EQ(SceneName(), "Loading");
    // Caps the wait at 60 frames, one second, so a menu that never arrives fails the assert
    // instead of hanging the run.
    int frames = 0;
    while (SceneName() != "MenuGame" && frames++ < 60) game.Tick(kDt);
    ASSERT_EQ(SceneName(), "MenuGame");
    // The menu shows once the bar is full (9 s) and the held load has activated.
    EXPECT_NEAR(e.time().unscaledTime, 9.0, 0.1);
    ASSERT_NE(ManagerAds::ins, nullptr);

    // Listed in order of appearance; the loop below relies on it, expecting item i to be active
    // exactly when i < shown.
    const char* items[] = {"Content", "StartGame", "LoadGame", "Setting", "Language", "Quit"};
    for (const char* item : items) EXPECT_FALSE(Active(item)) << item;
    // Shifts the samples to the middle between two appearances: the checks fall at about 0.15 s,
    // 0.25 s and so on up to 0.65 s, where a frame more or less does not matter.
    Seconds(0.05);
    for (int shown = 1; shown <= 6; ++shown) {
        Seconds(0.1);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Active(items[i]), i < shown) << items[i];
    }
}

TEST_F(BootFlowTest, TheMenuItemsComeInEvenWhileTheGameStands) {
    ToMenu();
    Click("Canvas/Setting");
    ASSERT_FALSE(Active("StartGame"));
    // Set before the settings close, because closing is what brings the items back. Ticks still
    // run at scale 0, so the items can only appear if their delay ignores the time scale.
    e.time().timeScale = 0;
    Click("Canvas/Setting1/ClosedSetting");
    Seconds(0.7);
    for (const char* item : {"Content", "StartGame", "LoadGame", "Setting", "Language", "Quit"})
        EXPECT_TRUE(Active(item)) << item;
}

TEST_F(BootFlowTest, NewGameWritesTheKeysAndReachesPlaying) {
    // Old progress that a new game has to overwrite with 0.
    e.prefs().SetInt("PointSave", 5);
    e.prefs().SetInt("Dan", 3);
    ToMenu();
    Click("Canvas/StartGame");
    EXPECT_EQ(e.prefs().GetInt("PointSave", -1), 0);
    EXPECT_EQ(e.prefs().GetInt("PointLoadChapter", -1), 0);
    EXPECT_EQ(e.prefs().GetInt("Dan", -1), 0);
    EXPECT_TRUE(Active("LoadGameUi"));
    Seconds(2.0);
    EXPECT_EQ(SceneName(), "Playing");
}

TEST_F(BootFlowTest, FirstChapterPressDecidesNumberChapter) {
    e.prefs().SetInt("Dan", 3);
    ToMenu();
    // Chapter two is locked until watched; its play button still does what it says when pressed.
    auto* menu = e.FindObjectOfType<LoadMenu>();
    ASSERT_NE(menu, nullptr);
    // Calls the handler directly, since the lock covers this button. No frame runs between the two
    // presses, so the menu is still there for the second one.
    menu->BtnPlayChapter(2);
    EXPECT_EQ(e.prefs().GetInt("numberChapter", -1), 1);
    EXPECT_EQ(e.prefs().GetInt("PointSave"), 3);
    EXPECT_EQ(e.prefs().GetInt("PointLoadChapter"), 3);
    EXPECT_EQ(e.prefs().GetInt("Dan"), 3);  // no reset for chapter two
    menu->BtnPlayChapter(1);
    // Still 1 from the first press, although this press does reset PointSave and Dan to 0.
    EXPECT_EQ(e.prefs().GetInt("numberChapter", -1), 1);
    EXPECT_EQ(e.prefs().GetInt("PointSave", -1), 0);
    EXPECT_EQ(e.prefs().GetInt("Dan", -1), 0);
}

TEST_F(BootFlowTest, ChapterEntriesShowTheirLockFromTheUnlockCount) {
    struct Case {
        int count;
        const char* text;
        bool locked;
    };
    // Two is the number needed to unlock: 1 stays locked, 2 opens, and 3 shows as "3/2" because
    // the count is not capped in the text.
    for (const Case c : {Case{1, "1/2", true}, Case{2, "2/2", false}, Case{3, "3/2", false}}) {
        SCOPED_TRACE(c.text);
        e.prefs().SetInt("numberunlock1", c.count);
        auto* menu = e.FindObjectOfType<LoadMenu>();
        // Only the first pass boots the game, with the count already stored. Later passes change
        // the pref under the open menu and rely on UpdateNumberunlock to read it again.
        if (!menu) {
            ToMenu();
            menu = e.FindObjectOfType<LoadMenu>();
        }
        menu->UpdateNumberunlock();
        EXPECT_EQ(Comp<gw::Text>("Canvas/Content/chapterMenus[1]/txtnumberRewardAds").text(),
                  c.text);
        EXPECT_EQ(Active("Canvas/Content/chapterMenus[1]/lockChapter"), c.locked);
        EXPECT_EQ(Active("Canvas/Content/chapterMenus[1]/btnLockChapter"), c.locked);
    }
    EXPECT_FALSE(Active("Canvas/Content/chapterMenus[0]/lockChapter"));
    EXPECT_EQ(Comp<gw::Text>("Canvas/Content/chapterMenus[0]/txtnumberRewardAds").text(), "0/0");
}

// A locked chapter's name reads as well as an open one's: the lock's dark cover lies under it
// (siblings draw in order), while it still covers the play button.
TEST_F(BootFlowTest, LockedChaptersShowTheirNameAboveTheLock) {
    ToMenu();
    for (const char* entry : {"chapterMenus[1]", "chapterMenus[2]"}) {
        SCOPED_TRACE(entry);
        const std::string base = std::string("Canvas/Content/") + entry;
        // Returns -1 for a missing child. That would satisfy the "less than" check below, so the
        // lambda records its own failure as well.
        const auto index = [&](const char* child) {
            gw::GameObject* go = e.FindPath(base + "/" + child);
            EXPECT_NE(go, nullptr) << child;
            return go ? go->transform().GetSiblingIndex() : -1;
        };
        ASSERT_TRUE(Active((base + "/lockChapter").c_str()));
        const int lock = index("lockChapter");
        EXPECT_GT(index("Title"), lock);
        EXPECT_LT(index("BtnPlayChapter"), lock);
    }
}

TEST_F(BootFlowTest, SettingsMapTheSliderToSensitivityAndToggleMusic) {
    ToMenu();
    Click("Canvas/Setting");
    EXPECT_TRUE(Active("Setting1"));
    EXPECT_FALSE(Active("StartGame"));
    gw::Slider* slider = &Comp<gw::Slider>("Canvas/Setting1/Slider");
    // With nothing stored the slider stands in the middle, which fits the look control's default
    // of 7 in its range of 5 to 9. Moving it to 1.0 must therefore store 9.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(Active("checkMusic"));
    slider->SetValue(1.0f);
    Click("Canvas/Setting1/Btn_SetMussic");
    EXPECT_EQ(e.prefs().GetInt("Music", -1), 0);
    EXPECT_FALSE(Active("checkMusic"));
    auto* menu = e.FindObjectOfType<LoadMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->CheckMussic);
    Click("Canvas/Setting1/Btn_SetSound");
    EXPECT_EQ(e.prefs().GetInt("Sound", -1), 0);
    Click("Canvas/Setting1/ClosedSetting");
    EXPECT_EQ(e.prefs().GetFloat("Sensitivity"), 9.0f);
    EXPECT_FALSE(Active("Setting1"));
    // Closing the settings brings the items in again one by one, so StartGame needs this wait.
    Seconds(0.7);
    EXPECT_TRUE(Active("StartGame"));
}

TEST_F(BootFlowTest, WatchingAVideoRaisesTheUnlockCount) {
    // Decides how the simulated rewarded video ends; set before boot so that it holds for the
    // first one shown.
    services().SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Earned);
    ToMenu();
    Seconds(3);  // the video loads
    Click("Canvas/Content/chapterMenus[1]/btnLockChapter");
    // Time for the video to play out and pay its reward. One view makes the text "1/2", so the
    // chapter needs another.
    Seconds(4);
    EXPECT_EQ(e.prefs().GetInt("numberunlock1"), 1);
    EXPECT_EQ(Comp<gw::Text>("Canvas/Content/chapterMenus[1]/txtnumberRewardAds").text(), "1/2");
}

TEST_F(BootFlowTest, LanguagePopupFirstOpeningFollowsTheDevice) {
    services().platform().SetSystemLanguage(gw::SystemLanguage::Russian);
    ToMenu();
    Click("Canvas/Language");
    EXPECT_TRUE(Active("LanguageUi"));
    EXPECT_EQ(e.prefs().GetString("Language"), "Russian");
    // Opening the popup stores the language name but not the index; only a choice writes
    // CheckLanguage. That is why the second opening falls back to index 0.
    EXPECT_FALSE(e.prefs().HasKey("CheckLanguage"));
    EXPECT_TRUE(Active("imageLanguage[2]"));
    EXPECT_FALSE(Active("imageLanguage[0]"));
    Click("Canvas/LanguageUi/CloseLanguage");
    // Opening again without a choice goes back to the stored index: English.
    Seconds(0.7);
    Click("Canvas/Language");
    EXPECT_EQ(e.prefs().GetString("Language"), "English");
    EXPECT_TRUE(Active("imageLanguage[0]"));
    Click("Canvas/LanguageUi/ClickLanguage[3]");
    EXPECT_EQ(e.prefs().GetString("Language"), "Spanish");
    EXPECT_EQ(e.prefs().GetInt("CheckLanguage"), 3);
    EXPECT_EQ(services().localization().currentLanguage(), "Spanish");
}

TEST_F(BootFlowTest, TheMenuTextsFollowTheChosenLanguage) {
    ToMenu();
    EXPECT_EQ(Comp<gw::Text>("Canvas/StartGame/Label").text(), "New Game");
    EXPECT_EQ(Comp<gw::Text>("Canvas/LoadGameUi/LoadingText").text(), "Loading...");
    Click("Canvas/Language");
    Click("Canvas/LanguageUi/ClickLanguage[3]");
    // Shown and hidden texts alike, the counters (no term) untouched.
    EXPECT_EQ(Comp<gw::Text>("Canvas/LanguageUi/Title").text(), "Elige tu idioma");
    EXPECT_EQ(Comp<gw::Text>("Canvas/StartGame/Label").text(), "Nueva partida");
    EXPECT_EQ(Comp<gw::Text>("Canvas/Quit/Label").text(), "Salir");
    // Opening no video leaves the count at 0, so the text must be the same as before the language
    // change.
    EXPECT_EQ(Comp<gw::Text>("Canvas/Content/chapterMenus[1]/txtnumberRewardAds").text(), "0/2");
}

gw::Vec2 Centre(const gw::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool Overlap(const gw::Rect& a, const gw::Rect& b) {
    // Strict comparisons, so rectangles that only share an edge do not overlap: with a from 0 to
    // 10 and b starting at 10, 10 < 10 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(BootFlowTest, TheSensitivitySliderFillsToItsValueAndItsHandleStandsThere) {
    ToMenu();
    Click("Canvas/Setting");
    gw::Slider& slider = Comp<gw::Slider>("Canvas/Setting1/Slider");
    const gw::Rect track = ScreenRect("Canvas/Setting1/Slider");
    // A track of zero width would let the width and position checks below pass without proving
    // anything.
    ASSERT_GT(track.width, 0);
    for (const float value : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(value);
        slider.SetValue(value);
        // ScreenRect returns a copy, so fill and handle are read again after each SetValue. On a
        // track 200 wide, 0.25 gives a fill of 50 and a handle centred 50 from the left edge.
        const gw::Rect fill = ScreenRect("Canvas/Setting1/Slider/Fill");
        EXPECT_NEAR(fill.height, track.height, 0.01f);
        EXPECT_NEAR(fill.x, track.x, 0.01f);
        EXPECT_NEAR(fill.width, value * track.width, 0.01f);
        const gw::Rect handle = ScreenRect("Canvas/Setting1/Slider/Handle");
        EXPECT_GT(handle.width * handle.height, 0);
        EXPECT_NEAR(Centre(handle).x, track.x + value * track.width, 0.01f);
        EXPECT_NEAR(Centre(handle).y, Centre(track).y, 0.01f);
    }
    // A press on the track sets the value there, and the handle follows.
    ClickAt({track.x + 0.75f * track.width, Centre(track).y});
    // The loop left the value at 1.0, so 0.75 can only come from the click.
    EXPECT_NEAR(slider.value(), 0.75f, 0.01f);
    EXPECT_NEAR(Centre(ScreenRect("Canvas/Setting1/Slider/Handle")).x,
                track.x + 0.75f * track.width, 0.01f);
}

TEST_F(BootFlowTest, TheSensitivityLabelKeepsClearOfTheSlider) {
    ToMenu();
    Click("Canvas/Setting");
    const gw::Rect label = ScreenRect("Canvas/Setting1/SensitivityLabel");
    // The handle travels with the value, so both ends and the middle are tried.
    for (const float value : {0.0f, 0.5f, 1.0f}) {
        Comp<gw::Slider>("Canvas/Setting1/Slider").SetValue(value);
        for (const char* part : {"Canvas/Setting1/Slider", "Canvas/Setting1/Slider/Handle"})
            EXPECT_FALSE(Overlap(label, ScreenRect(part))) << part << " at " << value;
    }
}

// A player clicks where the check mark is; the second click at the same spot must switch it back.
TEST_F(BootFlowTest, EachSoundToggleSwitchesBackWhenClickedTwiceOnItsMark) {
    struct Toggle {
        const char* mark;
        const char* key;
    };
    constexpr std::array<Toggle, 2> kToggles = {{{"checkMusic", "Music"}, {"checkSfx", "Sound"}}};
    ToMenu();
    Click("Canvas/Setting");
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.mark);
        // Taken once, before the first click hides the mark, so that both clicks land on exactly
        // the same point.
        const gw::Vec2 spot = Centre(ScreenRect(t.mark));
        ASSERT_TRUE(Active(t.mark));
        ClickAt(spot);
        EXPECT_EQ(e.prefs().GetInt(t.key, -1), 0);
        EXPECT_FALSE(Active(t.mark));
        ClickAt(spot);
        EXPECT_EQ(e.prefs().GetInt(t.key, -1), 1);
        EXPECT_TRUE(Active(t.mark));
    }
}

TEST_F(BootFlowTest, ALanguageIsPickedFromItsMarksSpotShownOrNot) {
    ToMenu();
    Click("Canvas/Language");
    ASSERT_TRUE(Active("imageLanguage[0]"));
    ASSERT_FALSE(Active("imageLanguage[3]"));
    // This mark is hidden at the time of the click, yet its rectangle still gives the spot; the
    // click has to reach the language button there.
    ClickAt(Centre(ScreenRect("Canvas/LanguageUi/ClickLanguage[3]/imageLanguage[3]")));
    EXPECT_EQ(e.prefs().GetString("Language"), "Spanish");
    EXPECT_TRUE(Active("imageLanguage[3]"));
    ClickAt(Centre(ScreenRect("Canvas/LanguageUi/ClickLanguage[0]/imageLanguage[0]")));
    EXPECT_EQ(e.prefs().GetString("Language"), "English");
}

}  // namespace
