// The game scene's interface, built by the real HUD builder and played headless: the scene
// values, the mission and counter displays, the countdown, the fade sequences, the game-over and
// finish screens, the reward popups, the rating prompt and the small widgets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "player/PlayerMovement.h"
#include "player/ProccessRayCast.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/Hud.h"
#include "services/CheckInternet.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"
#include "services/RunInter.h"
#include "services/ShowRate.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/KeyUi.h"
#include "ui/LossKind.h"
#include "ui/PopUpItems.h"
#include "ui/PopUpmanager.h"
#include "ui/TimeLeft.h"
#include "ui/ToolController.h"
#include "ui/Tutorial.h"
#include "ui/UiManager.h"

namespace {

// Builds the HUD headless and drives it as the game would, then checks visible objects, texts,
// stored preferences, reported events and the time scale. HudTest registers a small boot scene
// with the ads and audio managers and a game scene made by the HUD builder; Play loads them in
// that order, and ui() and popUps() may be used only after it. Delays are checked by stopping just
// short of the expected moment and then stepping past it. HudButtonsTest adds the button handler,
// so that clicks on named buttons run the real path. The last tests use runtimes of their own,
// three of them with the full game scene or the sandbox.
constexpr gw::Color kWhite{1, 1, 1, 1};
constexpr gw::Color kRed{1, 0, 0, 1};

class HudTest : public ::testing::Test {
  protected:
    // The runtime must stay declared first: members are initialised in declaration order, and the
    // two references below are taken from it.
    gw::TestRuntime rt;
    gw::Engine& e = rt.engine();
    gw::Services& services = ServicesOf(e);
    // Extra objects for a test, added to the game scene after the HUD.
    std::function<void(gw::Scene&)> extra;

    void SetUp() override {
        services.platform().SetLauncher([](const std::vector<std::string>&) { return true; });
        rt.Register("Boot", 0, [](gw::Scene& s) {
            s.CreateObject("ManagerAds").AddComponent<ManagerAds>();
            gw::GameObject& audio = s.CreateObject("AudioManagers");
            AudioManagers& hub = audio.AddComponent<AudioManagers>();
            hub.SFX = &audio.CreateChild("SFX").AddComponent<gw::AudioSource>();
            // PlayCount looks sounds up by these clip names, so a renamed clip would make the
            // sound checks count zero.
            hub.LosedGame = gw::AudioClip::Create("LosedGame", 1.5f);
            hub.ButtonClick = gw::AudioClip::Create("ButtonClick", 0.1f);
        });
        // The lambda holds the fixture and reads extra only when the scene is built. A test must
        // therefore fill extra before it calls Play; setting it afterwards adds nothing until the
        // next load.
        rt.Register("Playing", 2, [this](gw::Scene& s) {
            BuildHud(s);
            if (extra) extra(s);
        });
    }

    // The boot scene's persistent managers, then the game scene.
    void Play(bool online = false) {
        // Reachability is set before any scene loads because the online check is made once at
        // scene start. Changing it after Play does not open the popups that need a connection.
        if (online)
            services.platform().SetReachability(
                gw::NetworkReachability::ReachableViaLocalAreaNetwork);
        rt.Load("Boot");
        rt.Frame();
        rt.Load("Playing");
        rt.Frame();
        // A failed ASSERT returns from Play alone, not from the test that called it. These checks
        // report the missing singleton, but the caller still goes on to its next line.
        ASSERT_NE(UiManager::ins, nullptr);
        ASSERT_NE(PopUpmanager::Instance, nullptr);
        ASSERT_NE(ShowRate::ins, nullptr);
    }

    // The singleton is read on each call and never kept, so after a scene reload these helpers
    // give the current object.
    UiManager& ui() { return *UiManager::ins; }
    PopUpmanager& popUps() { return *PopUpmanager::Instance; }
    float timeScale() { return e.time().timeScale; }
    gw::GameObject& Obj(std::string_view name) {
        // Hidden objects too, which the engine's own lookup passes over.
        gw::GameObject* go = e.scenes().activeScene()->Find(name);
        EXPECT_NE(go, nullptr) << name;
        // An unknown name is recorded as a failure and answered with this placeholder, so the test
        // can carry on with its other checks and does not dereference null.
        static gw::GameObject missing("missing");
        return go ? *go : missing;
    }
    // Shown needs every parent to be active as well. Use Obj(name).activeSelf() to ask about an
    // object's own flag while the layer above it is hidden.
    bool Shown(std::string_view name) { return Obj(name).activeInHierarchy(); }
    int Events(std::string_view name) { return rt.EventCount(name); }
    std::string PopUpName(int id) { return "PopUps[" + std::to_string(id) + "]"; }
};

// Scene values.

TEST_F(HudTest, ObjectsStartHiddenOrShownAsTheSceneSays) {
    Play();
    struct Case {
        const char* name;
        bool active;
    };
    const Case cases[] = {
        {"Btn_interact", false},   {"UiDroneBtn", false},
        {"UiDroneTele", false},    {"Btn_DroneMove", false},
        {"Btn_DroneMove2", false}, {"TimeSupUi", false},
        {"GameOverUi", false},     {"GameFinishUi", false},
        {"UiPauseGame", false},    {"Container", false},
        {"PopUpRate", false},      {"SpeedUi", false},
        {"Btn_x2Speed", true},     {"Jump", true},
        {"MissionTitle", true},    {"UiMission[0]", true},
        {"UiMission[1]", false},   {"dieuKhien", false},
        {"tutorial1[0]", false},   {"tutorial1[1]", false},
        {"KeyUis[0]", false},      {"GunPlayers[0]", false},
        {"BtnFires[1]", false},    {"Btn_MainMenuOver", false},
        {"UiConvertMap", true},
    };
    // The object's own flag is compared, not its visibility, so the table can tell apart children
    // whose parent starts hidden, such as Btn_MainMenuOver.
    for (const Case& c : cases) EXPECT_EQ(Obj(c.name).activeSelf(), c.active) << c.name;
    // Inside the rating popup the postpone button shows and the close button waits.
    EXPECT_TRUE(Obj("Btn_MaybeLate").activeSelf());
    EXPECT_FALSE(Obj("Btn_Close").activeSelf());
    for (const char* button : {"Pause", "Btn_Continue", "Btn_Home", "Revive", "ClosedPopup",
                               "WatchAdsPopUp", "Rate[1]", "Rate[5]", "Btn_MaybeLate"})
        EXPECT_NE(Obj(button).GetComponent<gw::Button>(), nullptr) << button;
}

TEST_F(HudTest, EveryFieldIsFilledAndEveryPopupCarriesItsTerm) {
    Play();
    EXPECT_EQ(ui().UiMission.size(), 13u);
    EXPECT_EQ(ui().UiMissionIcon.size(), 8u);
    EXPECT_EQ(ui().dataMap1s.size(), 5u);
    EXPECT_EQ(ui().StarRates.size(), 5u);
    // The popup number is the index into both lists, so they must have equal length and the same
    // order. Entry i must be the object PopUps[i], and its message must carry term i.
    ASSERT_EQ(popUps().PopUps.size(), ConstName::Name_Popups.size());
    for (std::size_t i = 0; i < ConstName::Name_Popups.size(); ++i) {
        gw::GameObject* popUp = popUps().PopUps[i];
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->name(), PopUpName(static_cast<int>(i)));
        EXPECT_FALSE(popUp->activeSelf());
        const gw::GameObject* message = popUp->FindChild("Message");
        ASSERT_NE(message, nullptr);
        const gw::Text* text = message->GetComponent<gw::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->term(), ConstName::Name_Popups[i]);
    }
    for (int i = 0; i < 6; ++i) {
        KeyUi* key = Obj("KeyUis[" + std::to_string(i) + "]").GetComponent<KeyUi>();
        ASSERT_NE(key, nullptr);
        EXPECT_NE(key->target, nullptr);
    }
    EXPECT_NE(ui().UiConvertMapImg, nullptr);
    EXPECT_NE(CheckInternet::instance, nullptr);
    // The interstitial pacing is part of the game scene, its countdown overlay hidden.
    ASSERT_NE(RunInter::ins, nullptr);
    ASSERT_NE(RunInter::ins->ShowInter, nullptr);
    EXPECT_FALSE(RunInter::ins->ShowInter->activeSelf());
    EXPECT_NE(RunInter::ins->TimRunTxt, nullptr);
}

// Missions, counters and the countdown.

TEST_F(HudTest, CountdownTextAndColour) {
    Play();
    struct Case {
        int time;
        const char* text;
        bool red;
    };
    // 12 and 7 keep the colour they find (white); from 5 down the text turns red.
    for (const Case c : {Case{12, "00:12", false}, Case{7, "00:07", false}, Case{5, "00:05", true},
                         Case{0, "00:00", true}}) {
        ui().SetActiveTime(true);
        ui().SetTimeRun(c.time);
        EXPECT_EQ(ui().TimeSupTxt->text(), c.text);
        EXPECT_EQ(ui().TimeSupTxt->color(), c.red ? kRed : kWhite) << c.time;
    }
    // SetActiveTime is not called between 0 and this 12, so the red left by 00:00 remains although
    // 12 alone would not turn the text red. Hiding the panel through SetUiMission(false) brings
    // the white back.
    ui().SetTimeRun(12);
    EXPECT_EQ(ui().TimeSupTxt->color(), kRed) << "the colour stays until the countdown is reset";
    ui().SetUiMission(false);
    EXPECT_FALSE(Shown("TimeSupUi"));
    EXPECT_EQ(ui().TimeSupTxt->color(), kWhite);
}

TEST_F(HudTest, ItemCountersShowTheirTargets) {
    Play();
    // Only slots 0 and 2 show a target, 3 and 5: the value 2 becomes "2/3" and 4 becomes "4/5",
    // while 1, 0 and 1 appear as bare numbers.
    const int data[] = {2, 1, 4, 0, 1};
    ui().SetData(data);
    EXPECT_TRUE(Shown("UiMissionData"));
    const char* expected[] = {"2/3", "1", "4/5", "0", "1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui().dataMap1s[static_cast<std::size_t>(i)]->text(), expected[i]);
    // More slots than counters are skipped, not written past the end.
    const int longer[] = {1, 1, 1, 1, 1, 1};
    // Six values meet five counters. The first slot changing from "2/3" to "1/3" shows that the
    // call still updates the slots that exist and does not reject the whole list.
    ui().SetData(longer);
    EXPECT_EQ(ui().dataMap1s[0]->text(), "1/3");
}

TEST_F(HudTest, MissionsShowOnePanelAndTheirIcon) {
    Play();
    // Collects the indices of all active icons, so a comparison with a one-element list proves
    // both that the right icon shows and that the other seven are hidden.
    auto shownIcons = [&] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i)
            if (ui().UiMissionIcon[static_cast<std::size_t>(i)]->activeSelf()) out.push_back(i);
        return out;
    };
    // Icon numbers do not follow mission numbers: 8 shows icon 4, 7 shows icon 0 and 12 shows icon
    // 7. Mission 3 has no icon of its own and keeps the one from mission 7.
    ui().SetUiMission(8);
    EXPECT_EQ(shownIcons(), std::vector<int>{4});
    ui().SetUiMission(7);
    EXPECT_EQ(shownIcons(), std::vector<int>{0});
    ui().SetUiMission(3);
    EXPECT_EQ(shownIcons(), std::vector<int>{0}) << "mission 3 leaves the icon shown before";
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(ui().UiMission[static_cast<std::size_t>(i)]->activeSelf(), i == 3) << i;
    ui().SetUiMission(12);
    EXPECT_EQ(shownIcons(), std::vector<int>{7});
    // A number beyond the panels changes nothing.
    ui().SetUiMission(13);
    // Panels run from 0 to 12, so 13 is the first number out of range. Panel 12 must stay, which
    // means the old panel is not hidden before the number is checked.
    EXPECT_TRUE(ui().UiMission[12]->activeSelf());
}

TEST_F(HudTest, ActionButtonsWithoutTheDroneShowOnlyTheJump) {
    Play();
    // Hiding and showing the action buttons must not bring up the drone's: until Btn_Drone(true)
    // is called, SetUiPause(true) restores the jump alone.
    ui().SetUiPause(false);
    EXPECT_FALSE(Shown("Jump"));
    ui().SetUiPause(true);
    EXPECT_TRUE(Shown("Jump"));
    EXPECT_FALSE(Shown("UiDroneBtn"));
    EXPECT_FALSE(Shown("UiDroneTele"));
    ui().Btn_Drone(true);
    EXPECT_TRUE(Shown("UiDroneBtn"));
    EXPECT_TRUE(Shown("UiDroneTele"));
    // The interact button is shown first so that Player(false) has something to hide. That call
    // takes away UiDroneTele, the joystick area, the jump and the interact button, but leaves
    // UiDroneBtn to the timed sequence below.
    ui().DisPlayBtn_interact();
    ui().Player(false);
    EXPECT_FALSE(Shown("UiDroneTele"));
    EXPECT_FALSE(Shown("Hander"));
    EXPECT_FALSE(Shown("Jump"));
    EXPECT_FALSE(Shown("Btn_interact"));
    EXPECT_TRUE(Shown("UiDroneBtn"));
    // The drone buttons vanish 6.1 s after the arena cue.
    ui().StartSequence(ui().SetDrone(6.1f, false));
    // The steps add up to 6.0 and then 6.2 seconds, one on each side of the 6.1 second delay.
    rt.AdvanceSeconds(6.0);
    EXPECT_TRUE(Shown("UiDroneBtn"));
    rt.AdvanceSeconds(0.2);
    EXPECT_FALSE(Shown("UiDroneBtn"));
}

TEST_F(HudTest, TheShootingStageWinPutsTheGunAwayAndTheButtonsBack) {
    Play();
    ui().StartSequence(ui().SetFire(true, 0, 0));
    // Hides the jump before the win, so the last check proves that SetWin1 brought it back and not
    // that it was never gone.
    ui().SetUiPause(false);
    rt.Frames(2);
    ASSERT_TRUE(Shown("BtnFires[0]"));
    ui().SetWin1();
    rt.Frames(2);
    EXPECT_FALSE(Shown("GunPlayers[0]"));
    EXPECT_FALSE(Shown("BtnFires[0]"));
    EXPECT_TRUE(Shown("Jump"));
}

// Time scale.

TEST_F(HudTest, PauseGameOneResumesAtOnceAndZeroFreezesLater) {
    Play();
    ui().StartSequence(ui().PauseGame(0));
    // The freeze must fall between 0.5 and 0.7 seconds after the call. The resume gets a single
    // frame, and it has to work while the time scale is still zero.
    rt.AdvanceSeconds(0.5);
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(0.2);
    EXPECT_EQ(timeScale(), 0);
    ui().StartSequence(ui().PauseGame(1));
    rt.Frame();
    EXPECT_EQ(timeScale(), 1);
}

// The fade overlay.

TEST_F(HudTest, SceneStartFadesInFromBlack) {
    Play();
    EXPECT_TRUE(Shown("UiConvertMap"));
    EXPECT_EQ(ui().UiConvertMapImg->color(), (gw::Color{0, 0, 0, 1}));
    // At 2.5 seconds the overlay is partly clear, and at 2.5 + 1.6 = 4.1 it is gone. Tests that
    // look at a later fade first wait 4.5 seconds, so that the overlay they see is not this one.
    rt.AdvanceSeconds(2.5);
    EXPECT_TRUE(Shown("UiConvertMap"));
    EXPECT_GT(ui().UiConvertMapImg->color().a, 0.0f);
    EXPECT_LT(ui().UiConvertMapImg->color().a, 1.0f);
    rt.AdvanceSeconds(1.6);
    EXPECT_FALSE(Shown("UiConvertMap"));
    EXPECT_EQ(ui().UiConvertMapImg->color().a, 0.0f);
}

TEST_F(HudTest, ChapterEndFadesToBlackWhileTheSceneReloadsHeld) {
    Play();
    rt.AdvanceSeconds(4.5);
    // The count is taken before the fade starts, so the one further load seen at the end can only
    // be the reload.
    const int loads = e.scenes().loadCount();
    ui().StartSequence(ui().StartConverMap(2, 1, 1));
    rt.AdvanceSeconds(2.1);
    // At 2.1 seconds the load already exists but may not activate. At 4.6 the count is unchanged,
    // and by 5.6 the new scene is in. Activating the scene any earlier would cut the fade short.
    ASSERT_NE(ui().asyncLoad, nullptr);
    EXPECT_FALSE(ui().asyncLoad->allowSceneActivation());
    EXPECT_TRUE(Shown("UiConvertMap"));
    rt.AdvanceSeconds(2.5);
    EXPECT_EQ(e.scenes().loadCount(), loads) << "held until the screen is black";
    rt.AdvanceSeconds(1.0);
    EXPECT_EQ(e.scenes().loadCount(), loads + 1);
    EXPECT_EQ(e.scenes().activeScene()->name(), "Playing");
}

TEST_F(HudTest, GameEndFadesToBlackThenShowsTheFinishScreen) {
    Play();
    rt.AdvanceSeconds(4.5);
    // The last argument picks the ending: 1 reloads the scene, 2 shows the finish screen. Here the
    // screen and its event must both be absent at 4.5 seconds and present at 5.2, with the overlay
    // gone.
    ui().StartSequence(ui().StartConverMap(2, 1, 2));
    rt.AdvanceSeconds(4.5);
    EXPECT_FALSE(Shown("GameFinishUi"));
    EXPECT_EQ(Events("WinGame_3"), 0);
    rt.AdvanceSeconds(0.7);
    EXPECT_TRUE(Shown("GameFinishUi"));
    EXPECT_FALSE(Shown("UiConvertMap"));
    EXPECT_EQ(Events("WinGame_3"), 1);
}

TEST_F(HudTest, GameOverPlaysTheLoseSoundThenShowsTheScreenAndLaterItsMenuButton) {
    Play();
    ui().StartSequence(ui().SetOver(2));
    // The sound plays in the call itself, before any frame has run, while the screen waits the 2
    // seconds passed in: hidden at 1.9, shown at 2.1. The menu button is still hidden then and
    // must be up 3 seconds later.
    EXPECT_EQ(rt.PlayCount("LosedGame"), 1);
    rt.AdvanceSeconds(1.9);
    EXPECT_FALSE(Shown("GameOverUi"));
    rt.AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown("GameOverUi"));
    EXPECT_FALSE(Shown("Btn_MainMenuOver"));
    rt.AdvanceSeconds(3.0);
    EXPECT_TRUE(Shown("Btn_MainMenuOver"));
}

// The game-over title names what ended the run, in every language the game offers.
TEST_F(HudTest, GameOverTitleNamesEveryKindOfLoss) {
    struct Case {
        LossKind kind;
        std::string_view term;
    };
    const Case cases[] = {
        {LossKind::Other, "GAMEOVER_TITLE"},
        {LossKind::Sheriff, "GAMEOVER_TITLE_SHERIFF"},
        {LossKind::Birds, "GAMEOVER_TITLE_BIRDS"},
        {LossKind::Robot, "GAMEOVER_TITLE_ROBOT"},
        {LossKind::Buffalo, "GAMEOVER_TITLE_BUFFALO"},
        {LossKind::Turtle, "GAMEOVER_TITLE_TURTLE"},
        {LossKind::Spill, "GAMEOVER_TITLE_SPILL"},
        {LossKind::Fall, "GAMEOVER_TITLE_FALL"},
        {LossKind::Bomb, "GAMEOVER_TITLE_BOMB"},
    };
    Play();
    ASSERT_NE(ui().GameOverTitle, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term));
        // A delay of 0 lets the screen come up within 0.1 seconds, so each kind of loss is checked
        // without the usual wait.
        ui().StartSequence(ui().SetOver(0, c.kind));
        rt.AdvanceSeconds(0.1);
        EXPECT_TRUE(Shown("GameOverUi"));
        EXPECT_EQ(ui().GameOverTitle->term(), c.term);
        // Each language is looked up by itself, so a term missing from one of the six fails under
        // that language's name.
        for (const char* language :
             {"English", "Vietnamese", "Russian", "Spanish", "Portuguese", "Indonesian"})
            EXPECT_TRUE(services.localization().Find(language, c.term).has_value()) << language;
        // The screen is hidden again before the next kind; otherwise the Shown check would pass on
        // the screen left from the previous turn.
        ui().SetAcGameOver(false);
    }
    // The lose zones: the spill is zone 2, the hole in the floor zone 3.
    EXPECT_EQ(LoseZoneLoss(2), LossKind::Spill);
    // Only zones 2 and 3 have a title of their own here. Others, including the negative -1, must
    // fall back to Other and not fail.
    EXPECT_EQ(LoseZoneLoss(3), LossKind::Fall);
    EXPECT_EQ(LoseZoneLoss(1), LossKind::Other);
    EXPECT_EQ(LoseZoneLoss(-1), LossKind::Other);
}

TEST_F(HudTest, TheBombsFadeEndsInTheBombsTitle) {
    Play();
    rt.AdvanceSeconds(4.5);
    ui().SetConverOver(LossKind::Bomb);
    rt.AdvanceSeconds(2.1);
    EXPECT_TRUE(Shown("GameOverUi"));
    EXPECT_EQ(ui().GameOverTitle->term(), "GAMEOVER_TITLE_BOMB");
}

// The title card names the chapter of the save point the scene starts from, and goes with the
// overlay.
TEST_F(HudTest, TheTitleCardNamesTheChapter) {
    struct Case {
        int savePoint;
        std::string_view term;
    };
    // The cases sit on the chapter edges: save points 0 to 2 belong to chapter 1, 3 to 5 to
    // chapter 2, and 6 to 10 to chapter 3. Save point 4, stored below, therefore gives chapter 2.
    for (const Case c :
         {Case{0, "MENU_CHAPTER_1"}, Case{2, "MENU_CHAPTER_1"}, Case{3, "MENU_CHAPTER_2"},
          Case{5, "MENU_CHAPTER_2"}, Case{6, "MENU_CHAPTER_3"}, Case{10, "MENU_CHAPTER_3"}})
        EXPECT_EQ(UiManager::ChapterTitleTerm(c.savePoint), c.term) << c.savePoint;
    // Stored before Play because the title is chosen while the scene starts.
    Pref::SetPointSave(e, 4);
    Play();
    ASSERT_NE(ui().ChapterTitle, nullptr);
    EXPECT_TRUE(Shown("ChapterTitle"));
    EXPECT_EQ(ui().ChapterTitle->term(), "MENU_CHAPTER_2");
    EXPECT_EQ(ui().ChapterTitle->text(), "Chapter 2: The Library");
    rt.AdvanceSeconds(4.2);
    EXPECT_FALSE(Shown("UiConvertMap"));
    // A chapter's end fades to black without the name of the chapter left behind.
    ui().StartSequence(ui().StartConverMap(2, 1, 1));
    rt.AdvanceSeconds(2.1);
    EXPECT_TRUE(Shown("UiConvertMap"));
    EXPECT_FALSE(Shown("ChapterTitle"));
}

// A pickup's popup names its item in every language; popups about no single item have no
// heading.
TEST_F(HudTest, PickupPopupsNameTheirItem) {
    Play();
    // Counts the popups that do have an item. Without the check after the loop, a lookup that
    // returned an empty term for each number would pass unnoticed.
    int named = 0;
    for (std::size_t i = 0; i < ConstName::Name_Popups.size(); ++i) {
        const std::string_view item = PopUpItemTerm(static_cast<int>(i));
        const gw::GameObject* heading = popUps().PopUps[i]->FindChild("Item");
        SCOPED_TRACE(std::string(ConstName::Name_Popups[i]));
        // An empty term means the builder must not have created the heading at all; a blank
        // heading object would fail here.
        if (item.empty()) {
            EXPECT_EQ(heading, nullptr);
            continue;
        }
        ++named;
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->GetComponent<gw::Text>()->term(), item);
        for (const char* language :
             {"English", "Vietnamese", "Russian", "Spanish", "Portuguese", "Indonesian"})
            EXPECT_TRUE(services.localization().Find(language, item).has_value()) << language;
    }
    EXPECT_GT(named, 0);
    EXPECT_EQ(PopUpItemTerm(3), "ITEM_HANDCUFFS");
    EXPECT_EQ(PopUpItemTerm(17), "ITEM_BOOK");
    // The popup numbers run from 0 to 37, so -1 and 38 are the nearest values outside. Both must
    // give an empty term.
    EXPECT_EQ(PopUpItemTerm(-1), "");
    EXPECT_EQ(PopUpItemTerm(38), "");
}

TEST_F(HudTest, TheGameOverScreensMenuButtonComesEvenWhileTheGameStands) {
    Play();
    ui().StartSequence(ui().SetOver(0));
    rt.AdvanceSeconds(0.1);
    ASSERT_TRUE(Shown("GameOverUi"));
    // With the time scale at zero the button can only appear if its wait runs on unscaled time. A
    // scaled wait would leave the player on this screen with no menu button.
    e.time().timeScale = 0;
    rt.AdvanceSeconds(3.0);
    EXPECT_TRUE(Shown("Btn_MainMenuOver"));
}

TEST_F(HudTest, FlyingItemFadesToBlackThenLoses) {
    Play();
    rt.AdvanceSeconds(4.5);
    // Without an argument the same 2 second fade is used: no game-over screen at 1.9, screen up
    // and overlay gone at 2.1. The lose sound must have played exactly once, so the fade and the
    // screen may not both start it.
    ui().SetConverOver();
    EXPECT_FALSE(Shown("Hander"));
    EXPECT_TRUE(Shown("UiConvertMap"));
    rt.AdvanceSeconds(1.9);
    EXPECT_FALSE(Shown("GameOverUi"));
    rt.AdvanceSeconds(0.2);
    EXPECT_FALSE(Shown("UiConvertMap"));
    EXPECT_TRUE(Shown("GameOverUi"));
    EXPECT_EQ(rt.PlayCount("LosedGame"), 1);
}

TEST_F(HudTest, FirstPlayShowsTheStartTutorialAndResetsTheInteractTutorial) {
    // The key is written directly, and it is the one Pref::GetFirstGet reads. Starting with 1
    // makes the reset to 0 visible.
    e.prefs().SetInt("CheckFirstGet", 1);
    Play();
    EXPECT_TRUE(Shown("TutorialStart"));
    EXPECT_EQ(Pref::GetFirstGet(e), 0);
}

TEST_F(HudTest, LaterChaptersSkipTheStartTutorial) {
    // A stored load chapter of 3 marks a later start. The start tutorial stays hidden and the
    // interact flag keeps its 1, so the reset belongs to the first-play branch alone.
    Pref::SetPointLoadChapter(e, 3);
    e.prefs().SetInt("CheckFirstGet", 1);
    Play();
    EXPECT_FALSE(Shown("TutorialStart"));
    EXPECT_EQ(Pref::GetFirstGet(e), 1);
}

// Reward popups.

TEST_F(HudTest, PopupShowsCountsReportsAndPausesAfterAMoment) {
    Play();
    // The popup, its stored count and both events are there as soon as the call returns. Only the
    // pause is late: the game still runs at 0.2 seconds and stands at 0.4.
    ui().SetPopUp(3, "GetAllCong");
    EXPECT_TRUE(Shown("Container"));
    EXPECT_TRUE(Shown(PopUpName(3)));
    EXPECT_EQ(popUps().idPopup, 3);
    EXPECT_EQ(popUps().WatchAdsPopUp, "GetAllCong");
    EXPECT_EQ(Pref::GetCountPopup(e), 1);
    EXPECT_EQ(Events("CountPopUpShow_1"), 1);
    EXPECT_EQ(Events("SHOW_POPUP_REWARD_GET_1HANDCUFF"), 1);
    rt.AdvanceSeconds(0.2);
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(0.2);
    EXPECT_EQ(timeScale(), 0);
}

TEST_F(HudTest, APopupShownOverAnotherReplacesTheGiftAndCloseHidesOnlyTheLatest) {
    Play();
    ui().SetPopUp(3, "GetAllCong");
    ui().SetPopUp(5, "X2Speed");
    EXPECT_EQ(popUps().WatchAdsPopUp, "X2Speed");
    EXPECT_EQ(popUps().idPopup, 5);
    // SetPopUp without arguments closes. It hides the layer and the popup named by idPopup and
    // empties the gift, so popup 3, which is no longer the current number, keeps its own flag.
    popUps().SetPopUp();
    EXPECT_TRUE(popUps().WatchAdsPopUp.empty());
    EXPECT_FALSE(Shown("Container"));
    EXPECT_FALSE(Obj(PopUpName(5)).activeSelf());
    EXPECT_TRUE(Obj(PopUpName(3)).activeSelf()) << "the earlier popup stays under the layer";
}

TEST_F(HudTest, OnlyTheFirstTenPopupsOfARunAreCounted) {
    Play();
    // The numbers cycle through 0 to 4, so popup 0 opens on turns 0, 5 and 10 and its own event is
    // reported three times. The stored count goes on to 11, while the numbered events end at 10.
    for (int i = 0; i < 11; ++i) {
        ui().SetPopUp(i % 5, "X2Speed");
        popUps().SetPopUp();
    }
    EXPECT_EQ(Pref::GetCountPopup(e), 11);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Events("CountPopUpShow_" + std::to_string(n)), 1) << n;
    EXPECT_EQ(Events("CountPopUpShow_11"), 0);
    EXPECT_EQ(Events("SHOW_POPUP_REWARD_GET_PIN1"), 3) << "popups 0, 5th and 10th";
}

TEST_F(HudTest, BooksAndPillarPopupsOpenOnlyWhenOnlineAtSceneStart) {
    Play(false);
    // Popups 18 and 21 need the connection and 17 does not. A refused popup must not raise the
    // stored count either, since it was never shown.
    ui().SetPopUp(18, "GetX2Book");
    ui().SetPopUp(21, "RaisePillar");
    EXPECT_FALSE(Shown("Container"));
    EXPECT_EQ(Pref::GetCountPopup(e), 0);
    // The network coming back later does not count: the check was made at scene start.
    services.platform().SetReachability(gw::NetworkReachability::ReachableViaLocalAreaNetwork);
    ui().SetPopUp(21, "RaisePillar");
    EXPECT_FALSE(Shown("Container"));
    ui().SetPopUp(17, "Get1Book");
    EXPECT_TRUE(Shown(PopUpName(17)));
}

TEST_F(HudTest, BooksAndPillarPopupsOpenWhenOnline) {
    Play(true);
    ASSERT_TRUE(CheckInternet::instance->checkInternet);
    ui().SetPopUp(18, "GetX2Book");
    EXPECT_TRUE(Shown(PopUpName(18)));
    popUps().SetPopUp();
    ui().SetPopUp(21, "RaisePillar");
    EXPECT_TRUE(Shown(PopUpName(21)));
}

TEST_F(HudTest, APopupNumberOutsideTheListDoesNothingAtAll) {
    Play();
    // 38 is the first number past the list. A rejected number must leave no trace at all: no
    // layer, no late pause, no count, no event, and idPopup still at -1.
    for (int id : {-1, 38, 1000}) {
        ui().SetPopUp(id, "X2Speed");
        EXPECT_FALSE(Shown("Container")) << id;
    }
    rt.AdvanceSeconds(0.5);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(Pref::GetCountPopup(e), 0);
    EXPECT_EQ(Events("CountPopUpShow_1"), 0);
    EXPECT_EQ(popUps().idPopup, -1);
    EXPECT_TRUE(popUps().WatchAdsPopUp.empty());
}

TEST_F(HudTest, APopupMissingFromTheSceneNeitherShowsNorPauses) {
    Play();
    // The number 4 is in range but its slot is empty, which is a separate case from a bad number.
    // Pausing here would freeze the game with no popup on screen to close.
    popUps().PopUps[4] = nullptr;
    ui().SetPopUp(4, "GetX2Dan");
    rt.AdvanceSeconds(0.5);
    EXPECT_FALSE(Shown("Container"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(Pref::GetCountPopup(e), 0);
}

TEST_F(HudTest, APopupDismissedBeforeItsPauseLeavesTheGameRunning) {
    Play();
    ui().SetPopUp(1, "X2Speed");
    rt.AdvanceSeconds(0.1);
    // Cancelled 0.1 seconds after opening, before the pause is due. Half a second later the game
    // must still run; a pause left pending would stop it with nothing on screen.
    ui().CancelPendingPause();
    popUps().SetPopUp();
    rt.AdvanceSeconds(0.5);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(HudTest, WatchedVideoGrantsTheGiftOnceAndReportsIt) {
    Play();
    int granted = 0;
    // The action is registered under the gift's name, and WatchAds finds it through the
    // WatchAdsPopUp text of the open popup. Calling WatchAds directly skips the video, so this
    // covers the grant alone.
    popUps().SetAction("X2Speed", [&] { ++granted; });
    ui().SetPopUp(20, "X2Speed");
    popUps().WatchAds();
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Shown("Container"));
    EXPECT_EQ(Events("CLICK_BUTTON_REWARD_POPUP_DONT_LET"), 1);
    EXPECT_TRUE(popUps().WatchAdsPopUp.empty());
    // The first grant emptied the gift name, so the second call finds no action and granted stays
    // at 1.
    popUps().WatchAds();
    EXPECT_EQ(granted, 1) << "the gift was used up";
    // A gift without an action closes and reports nothing.
    ui().SetPopUp(2, "NoSuchGift");
    popUps().WatchAds();
    EXPECT_FALSE(Shown("Container"));
    EXPECT_EQ(Events("CLICK_BUTTON_REWARD_POPUP_GET_DIEUKHIEN"), 0);
}

TEST_F(HudTest, MissionSevenOffersItsPopupThenShowsTheMission) {
    Play();
    ui().SetMission7();
    EXPECT_TRUE(Shown(PopUpName(20)));
    EXPECT_EQ(popUps().WatchAdsPopUp, "X2Speed");
    EXPECT_TRUE(ui().UiMission[7]->activeSelf());
}

// The rating prompt.

TEST_F(HudTest, RatingTimerOffersThePopupAfterFiveMinutesOfPlay) {
    Play();
    // Two separate counters lead to the prompt: four rewarded videos or 300 seconds of play. At
    // 299 seconds nothing shows, at 300.1 the popup is up with the game still running, and at
    // 300.8 it is paused.
    EXPECT_EQ(ShowRate::ins->showReWard, 4);
    rt.AdvanceSeconds(299);
    EXPECT_FALSE(Shown("PopUpRate"));
    rt.AdvanceSeconds(1.1);
    EXPECT_TRUE(Shown("PopUpRate"));
    EXPECT_EQ(Pref::GetShowRate(e), 1);
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(0.7);
    EXPECT_EQ(timeScale(), 0);
}

TEST_F(HudTest, RatingTimerStandsStillWhileThePauseHolds) {
    Play();
    rt.AdvanceSeconds(200);
    // Played time is 200 + 99 = 299 seconds at the first check and 300.1 at the second. The 200
    // seconds in between pass at time scale zero and must not count, so this timer runs on scaled
    // time.
    e.time().timeScale = 0;
    rt.AdvanceSeconds(200);
    e.time().timeScale = 1;
    rt.AdvanceSeconds(99);
    EXPECT_FALSE(Shown("PopUpRate"));
    rt.AdvanceSeconds(1.1);
    EXPECT_TRUE(Shown("PopUpRate"));
}

TEST_F(HudTest, AfterAnOfferThisRunLaterScenesWaitLonger) {
    // A stored offer makes the scene start with the longer limits: five videos and 480 seconds,
    // checked at 479 and 480.1.
    Pref::SetShowRate(e, 1);
    Play();
    EXPECT_EQ(ShowRate::ins->showReWard, 5);
    rt.AdvanceSeconds(479);
    EXPECT_FALSE(Shown("PopUpRate"));
    rt.AdvanceSeconds(1.1);
    EXPECT_TRUE(Shown("PopUpRate"));
}

TEST_F(HudTest, TheFourthRewardedVideoOffersThePopupThenFiveMoreAreNeeded) {
    Play();
    for (int i = 0; i < 3; ++i) ShowRate::ins->SetReward();
    EXPECT_FALSE(Shown("PopUpRate"));
    ShowRate::ins->SetReward();
    EXPECT_TRUE(Shown("PopUpRate"));
    // Postponed: the popup goes, the game runs, and the count starts again at five.
    ui().SetPopUpRate(false);
    // These are the two steps of postponing. Hiding the popup keeps its pending pause from
    // landing, and restarting the timer with 480 seconds also sets the video count to five, so the
    // next four videos show nothing and the fifth does.
    ShowRate::ins->StartTimeRate(480, false);
    EXPECT_EQ(timeScale(), 1);
    for (int i = 0; i < 4; ++i) ShowRate::ins->SetReward();
    EXPECT_FALSE(Shown("PopUpRate"));
    ShowRate::ins->SetReward();
    EXPECT_TRUE(Shown("PopUpRate"));
}

TEST_F(HudTest, FewerThanFiveStarsRevealTheCloseButton) {
    Play();
    ui().SetRatePopUpStart();
    // Four stars light indices 0 to 3 and leave 4 dark. The popup stays open and nothing is stored
    // yet, because below five stars the answer is recorded only when the close button is pressed.
    ui().SetRate(4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui().StarRates[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i < 4);
    EXPECT_FALSE(Shown("Btn_MaybeLate"));
    EXPECT_TRUE(Shown("Btn_Close"));
    EXPECT_TRUE(Shown("PopUpRate"));
    EXPECT_EQ(Pref::GetRate(e), 0);
    // Choosing fewer stars must also switch off those lit before: after 4, a rating of 2 has to
    // clear index 2.
    ui().SetRate(2);
    EXPECT_FALSE(ui().StarRates[2]->gameObject().activeSelf());
}

TEST_F(HudTest, FiveStarsRecordTheRatingAndOpenTheStorePage) {
    Play();
    ui().SetRatePopUpStart();
    // Waits until the popup's pause has landed, so that the time scale of 1 after SetRate(5)
    // proves that the rating resumed the game.
    rt.AdvanceSeconds(0.7);
    ASSERT_EQ(timeScale(), 0);
    ui().SetRate(5);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(Shown("PopUpRate"));
    EXPECT_EQ(Pref::GetRate(e), 1);
    EXPECT_EQ(Events("RATE_US_5_STAR"), 1);
    ASSERT_EQ(services.platform().openedUrls().size(), 1u);
    EXPECT_EQ(services.platform().openedUrls()[0],
              "https://play.google.com/store/apps/details?id=com.tavlo.gloamwick");
    // Rated: no offer is ever made again, whatever asks.
    ui().SetRatePopUpStart();
    for (int i = 0; i < 10; ++i) ShowRate::ins->SetReward();
    EXPECT_FALSE(Shown("PopUpRate"));
}

TEST_F(HudTest, ARatingPopupHiddenBeforeItsPauseLeavesTheGameRunning) {
    Play();
    ui().SetRatePopUpStart();
    // Hidden at 0.3 seconds, before the rating popup's pause is due. The further second would
    // reveal a pause that was not cancelled.
    rt.AdvanceSeconds(0.3);
    ui().SetPopUpRate(false);
    rt.AdvanceSeconds(1);
    EXPECT_EQ(timeScale(), 1);
}

// Widgets.

TEST_F(HudTest, PickupIconPopsThenFliesToItsSlotAndGoes) {
    Play();
    gw::GameObject& icon = Obj("KeyUis[1]");
    const KeyUi* key = icon.GetComponent<KeyUi>();
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->target, nullptr);
    // Both ends of the flight are read before it starts: the parent's position is the middle of
    // the screen, the target's is the slot.
    const gw::Vec3 slot = key->target->position();
    const gw::Vec3 middle = icon.transform().parent()->position();
    icon.SetActive(true);
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 0.5f);
    rt.AdvanceSeconds(0.5);
    // A second pickup of the kind during the flight changes nothing.
    icon.SetActive(true);
    // 0.67 seconds after the first pickup the icon is near its full 1.7 size and still in the
    // middle. Had the second activation restarted the flight, it would be only 0.17 seconds in and
    // still growing.
    rt.AdvanceSeconds(0.17);
    EXPECT_NEAR(icon.transform().localScale().x, 1.7f, 0.05f);
    EXPECT_NEAR(glm::distance(icon.transform().position(), middle), 0.0f, 1.0f);
    // The steps reach 1.02 seconds, just before the icon goes, and then 1.12, just after.
    rt.AdvanceSeconds(0.35);
    EXPECT_TRUE(icon.activeSelf());
    rt.AdvanceSeconds(0.1);
    EXPECT_FALSE(icon.activeSelf()) << "gone 1.05 s after the pickup";
    EXPECT_NEAR(glm::distance(icon.transform().position(), slot), 0.0f, 1.0f);
    // The next pickup starts a new flight from the middle.
    rt.AdvanceSeconds(0.5);
    icon.SetActive(true);
    // A new flight must reset both position and size, since the last one ended at the slot. The
    // reset happens in the activation itself, before a frame runs.
    EXPECT_EQ(icon.transform().localPosition(), gw::Vec3(0));
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 0.5f);
    rt.AdvanceSeconds(0.3);
    EXPECT_GT(icon.transform().localScale().x, 0.5f);
    EXPECT_LT(icon.transform().localScale().x, 1.7f);
}

TEST_F(HudTest, ShotClockShowsFifteenAfterFiveSecondsAndZeroAfterTwenty) {
    extra = [](gw::Scene& s) { s.CreateObject("TimeLeft").AddComponent<TimeLeft>(); };
    Play();
    ASSERT_NE(TimeLeft::ins, nullptr);
    TimeLeft::ins->StartTimeFire();
    // The clock counts 20 seconds but stays hidden for the first 5, so at 5.1 it appears with 15
    // left. At 15.1 it reads 5 and turns red, and at 20.1 it reads 0.
    rt.AdvanceSeconds(4.9);
    EXPECT_FALSE(Shown("TimeSupUi"));
    rt.AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown("TimeSupUi"));
    EXPECT_EQ(ui().TimeSupTxt->text(), "00:15");
    EXPECT_EQ(ui().TimeSupTxt->color(), kWhite);
    rt.AdvanceSeconds(10);
    EXPECT_EQ(ui().TimeSupTxt->text(), "00:05");
    EXPECT_EQ(ui().TimeSupTxt->color(), kRed);
    rt.AdvanceSeconds(5);
    EXPECT_EQ(ui().TimeSupTxt->text(), "00:00");
    rt.AdvanceSeconds(1);
    // One second after zero the time has gone to -1 and the sequence has ended by itself. The
    // panel still has to be put away by StopTimeFire, which also restores the white.
    EXPECT_EQ(TimeLeft::ins->time, -1);
    EXPECT_EQ(TimeLeft::ins->RunningSequenceCount(), 0);
    TimeLeft::ins->StopTimeFire();
    EXPECT_FALSE(Shown("TimeSupUi"));
    EXPECT_EQ(ui().TimeSupTxt->color(), kWhite);
}

TEST_F(HudTest, StoppingTheShotClockEarlyKeepsThePanelAway) {
    extra = [](gw::Scene& s) { s.CreateObject("TimeLeft").AddComponent<TimeLeft>(); };
    Play();
    TimeLeft::ins->StartTimeFire();
    rt.AdvanceSeconds(3);
    // Stopped at 3 seconds, before the panel would appear at 5. Waiting until 13 shows that the
    // sequence was really ended and not merely hidden.
    TimeLeft::ins->StopTimeFire();
    rt.AdvanceSeconds(10);
    EXPECT_FALSE(Shown("TimeSupUi"));
}

TEST_F(HudTest, TutorialOverlayGoesAtTheFirstTapWhileTheStartPanelShows) {
    extra = [](gw::Scene& s) { s.CreateObject("Overlay").AddComponent<Tutorial>(); };
    // A later chapter keeps the start panel hidden, which is the condition the first half of the
    // test needs.
    Pref::SetPointLoadChapter(e, 3);
    Play();
    ASSERT_FALSE(Shown("TutorialStart"));
    // Press and release get a frame each, so the scripts can see the button go down and come up
    // again.
    auto tap = [&] {
        e.input().SetMouseButton(0, true);
        rt.Frame();
        e.input().SetMouseButton(0, false);
        rt.Frame();
    };
    tap();
    EXPECT_TRUE(Shown("Overlay")) << "the start panel is hidden";
    ui().SetTutorialStart(true);
    rt.Frame();
    EXPECT_TRUE(Shown("Overlay"));
    // The second tap is a touch, not a mouse press, so the overlay is checked with both kinds of
    // input. The touches are cleared afterwards so that none stays held.
    e.input().SetTouches({gw::Touch{.fingerId = 0, .position = {640, 360}}});
    rt.Frame();
    e.input().SetTouches({});
    EXPECT_FALSE(Shown("Overlay"));
}

TEST_F(HudTest, StartTutorialPanelGoesAtTheFirstTap) {
    Play();
    ASSERT_TRUE(Shown("TutorialStart"));
    e.input().SetMouseButton(0, true);
    rt.Frame();
    e.input().SetMouseButton(0, false);
    rt.Frame();
    EXPECT_FALSE(Shown("TutorialStart"));
}

// The popup's and the rating popup's buttons, handled by the button handler.

class HudButtonsTest : public HudTest {
  protected:
    void SetUp() override {
        // The base set-up registers the scenes, and extra is filled before any Play. Without the
        // EventUi object the named buttons would have no handler in these tests.
        HudTest::SetUp();
        extra = [](gw::Scene& s) { s.CreateObject("EventUi").AddComponent<EventUi>(); };
    }
    // Online, so that the offline ads fill, and long enough for the first ones to load.
    void PlayWithAds() {
        Play(true);
        rt.AdvanceSeconds(3);
        ASSERT_NE(EventUi::instance, nullptr);
    }
    EventUi& events() { return *EventUi::instance; }
    // Half a second is longer than the popup's pause delay, so the game is known to stand before
    // the click. The time scale of 1 afterwards is then the work of the close button.
    void ClosePopUpAfterItsPause() {
        rt.AdvanceSeconds(0.5);
        ASSERT_EQ(timeScale(), 0);
        ASSERT_TRUE(rt.Click("ClosedPopup"));
        EXPECT_EQ(timeScale(), 1);
    }
};

TEST_F(HudButtonsTest, TwoPopupClosesThreeSecondsApartRequestOneInterstitial) {
    PlayWithAds();
    ASSERT_EQ(ManagerAds::ins->timeShowAds, 10);
    ui().SetPopUp(1, "X2Speed");
    ClosePopUpAfterItsPause();
    EXPECT_FALSE(Shown("Container"));
    EXPECT_EQ(rt.PlayCount("ButtonClick"), 1);
    EXPECT_EQ(Events("AD_INTERSHOW"), 1);
    EXPECT_FALSE(events().CheckShow);
    // Time for the interstitial to close and the next one to load.
    rt.AdvanceSeconds(3);
    ui().SetPopUp(5, "X2Speed");
    ClosePopUpAfterItsPause();
    rt.AdvanceSeconds(1);
    EXPECT_EQ(Events("AD_INTERSHOW"), 1);
    // Once the interval has run out, a close asks again.
    rt.AdvanceSeconds(6);
    // Counted in running time since the first close: 3 seconds, about 0.3 before the second
    // popup's pause, then 1 and 6, about 10.3 in all. That is just over the 10 second interval, so
    // closes may ask for an interstitial again.
    EXPECT_TRUE(events().CheckShow);
    ui().SetPopUp(5, "X2Speed");
    ClosePopUpAfterItsPause();
    EXPECT_EQ(Events("AD_INTERSHOW"), 2);
}

TEST_F(HudButtonsTest, TheCloseIntervalDoesNotRunOutWhileTheGameIsPaused) {
    PlayWithAds();
    ui().SetPopUp(1, "X2Speed");
    ClosePopUpAfterItsPause();
    rt.AdvanceSeconds(3);
    // The next popup keeps the game paused for longer than the interval.
    ui().SetPopUp(5, "X2Speed");
    // Twenty seconds pass, but only about 0.3 of them before the pause. With the 3 before, the
    // interval of 10 has not run out, so the second close must not request another interstitial.
    rt.AdvanceSeconds(20);
    ClosePopUpAfterItsPause();
    EXPECT_EQ(Events("AD_INTERSHOW"), 1);
}

TEST_F(HudButtonsTest, AWatchedVideoGrantsTheGiftAndCountsForTheRating) {
    PlayWithAds();
    services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Earned);
    int granted = 0;
    popUps().SetAction("GetAllPin", [&] { ++granted; });
    ui().SetPopUp(0, "GetAllPin");
    rt.AdvanceSeconds(0.5);
    ASSERT_TRUE(rt.Click("WatchAdsPopUp"));
    EXPECT_EQ(rt.PlayCount("ButtonClick"), 1);
    // The gift comes only after the video has run its course, so the test waits for the action
    // itself and not for a fixed time.
    ASSERT_TRUE(rt.RunUntil([&] { return granted > 0; }, 10));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(Shown("Container"));
    EXPECT_EQ(Events("CLICK_BUTTON_REWARD_POPUP_GET_PIN1"), 1);
    // The count starts at 4 and drops by one per rewarded video, so this path also moves the
    // rating prompt closer.
    EXPECT_EQ(ShowRate::ins->showReWard, 3);
}

TEST_F(HudButtonsTest, AVideoClosedWithoutRewardLeavesThePopupAndItsGift) {
    PlayWithAds();
    // With this outcome the video ends without a reward. The popup, its gift and the pause must
    // all remain so the player can try again, and the rating count stays at 4.
    services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Closed);
    rt.AdvanceSeconds(2);
    int granted = 0;
    popUps().SetAction("GetAllPin", [&] { ++granted; });
    ui().SetPopUp(0, "GetAllPin");
    rt.AdvanceSeconds(0.5);
    ASSERT_TRUE(rt.Click("WatchAdsPopUp"));
    rt.AdvanceSeconds(5);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(Shown(PopUpName(0)));
    EXPECT_EQ(popUps().WatchAdsPopUp, "GetAllPin");
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(ShowRate::ins->showReWard, 4);
}

TEST_F(HudButtonsTest, FourStarsThenCloseRecordARefusalForGood) {
    Play();
    ui().SetRatePopUpStart();
    // Picking stars only keeps the number and reveals the close button. The event and the stored
    // answer come with the close, and once stored the answer blocks later offers, which the 600
    // seconds below, longer than either timer, confirm.
    ASSERT_TRUE(rt.Click("Rate[4]"));
    EXPECT_EQ(events().rate, 4);
    ASSERT_TRUE(rt.Click("Btn_Close"));
    EXPECT_FALSE(Shown("PopUpRate"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(Pref::GetRate(e), 1);
    EXPECT_EQ(Events("RATE_US_4_STAR"), 1);
    ui().SetRatePopUpStart();
    rt.AdvanceSeconds(600);
    EXPECT_FALSE(Shown("PopUpRate"));
}

TEST_F(HudButtonsTest, CloseWithoutStarsReportsZeroStars) {
    Play();
    ui().SetRatePopUpStart();
    // The close button normally appears only after stars are chosen. It is shown by hand here to
    // reach the close with no rating, which must report 0.
    ui().Btn_Close->SetActive(true);
    ASSERT_TRUE(rt.Click("Btn_Close"));
    EXPECT_EQ(Events("RATE_US_0_STAR"), 1);
}

TEST_F(HudButtonsTest, MaybeLaterPutsTheOfferOffForEightMinutes) {
    Play();
    // The first offer is due at 300 seconds and its pause has landed a second later. Postponing
    // starts a new wait of 480 seconds, checked at 479 and 480.1, and raises the video count to
    // five.
    rt.AdvanceSeconds(300.5);
    ASSERT_TRUE(Shown("PopUpRate"));
    rt.AdvanceSeconds(1);
    ASSERT_EQ(timeScale(), 0);
    ASSERT_TRUE(rt.Click("Btn_MaybeLate"));
    EXPECT_FALSE(Shown("PopUpRate"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(ShowRate::ins->showReWard, 5);
    rt.AdvanceSeconds(479);
    EXPECT_FALSE(Shown("PopUpRate"));
    rt.AdvanceSeconds(1.1);
    EXPECT_TRUE(Shown("PopUpRate"));
}

TEST_F(HudButtonsTest, DoorsPopupsWaitAndTheDoubleShotOfferIsSpaced) {
    Play();
    // The last argument is the wait in seconds: nothing at 1.9, popup 7 at 2.1.
    events().StartSequence(events().startPopUp(7, "X2Speed", 2));
    rt.AdvanceSeconds(1.9);
    EXPECT_FALSE(Shown(PopUpName(7)));
    rt.AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown(PopUpName(7)));
    events().ClosedPopup();
    // The flag is raised by hand and the sequence only lowers it again, between 7.9 and 8.1
    // seconds later.
    events().checkDelay = true;
    events().StartSequence(events().DelayPopUp());
    rt.AdvanceSeconds(7.9);
    EXPECT_TRUE(events().checkDelay);
    rt.AdvanceSeconds(0.2);
    EXPECT_FALSE(events().checkDelay);
}

TEST_F(HudButtonsTest, TheInteractButtonRunsTheSelectedKindsHandler) {
    Play();
    int ran = 0;
    // The handler is stored under a kind number, and the click runs the one matching idItem. The
    // button hides itself after the press, so one press runs it once.
    events().SetAction(5, [&] { ++ran; });
    events().idItem = 5;
    ui().DisPlayBtn_interact();
    ASSERT_TRUE(rt.Click("Btn_interact"));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Shown("Btn_interact"));
}

// In the assembled game scene every object a HUD field or a button names is there once, so
// scripts and bots can find it by name.
TEST(HudInGameSceneTest, FieldNamedObjectsAreUniqueInTheGameScene) {
    gw::TestRuntime rt;
    ServicesOf(rt.engine());
    rt.Register("Playing", 2, BuildPlayingScene);
    gw::Scene& scene = rt.Load("Playing");
    std::vector<std::string> names = {
        "Btn_interact",
        "Jump",
        "UiDroneBtn",
        "UiDroneTele",
        "Btn_DroneMove",
        "Btn_DroneMove2",
        "Btn_x2Speed",
        "SpeedUi",
        "Hander",
        "dieuKhien",
        "MissionTitle",
        "UiMissionData",
        "CountCard",
        "TimeSupUi",
        "TimeSupTxt",
        "TutorialStart",
        "UiConvertMap",
        "UiPauseGame",
        "GameOverUi",
        "Btn_MainMenuOver",
        "GameFinishUi",
        "Container",
        "PopUpRate",
        "Btn_MaybeLate",
        "Btn_Close",
        "Pause",
        "Btn_Continue",
        "Btn_Home",
        "Revive",
        "ClosedPopup",
        "WatchAdsPopUp",
        "BeDaUi",
        "SachSapXepUi",
        "TronVuongUi",
        "TutorialMini3",
        "Btn_ExistMiniGame3",
        "Btn_ExistMiniGame4",
    };
    // Both ends are included, so 0 to 12 adds thirteen names. Rate starts at 1 because its buttons
    // are numbered by stars, while StarRates starts at 0.
    auto indexed = [&](const char* field, int from, int to) {
        for (int i = from; i <= to; ++i)
            names.push_back(std::string(field) + "[" + std::to_string(i) + "]");
    };
    indexed("UiMission", 0, 12);
    indexed("UiMissionIcon", 0, 7);
    indexed("dataMap1s", 0, 4);
    indexed("KeyUis", 0, 5);
    indexed("PopUps", 0, 37);
    indexed("Rate", 1, 5);
    indexed("StarRates", 0, 4);
    indexed("tutorial1", 0, 1);
    indexed("BtnFires", 0, 1);
    indexed("GunPlayers", 0, 1);
    for (const std::string& name : names) {
        int count = 0;
        // The comparison adds 1 for each match. Hidden objects have to be visited too, since many
        // of the listed panels start hidden and must still count as one.
        scene.ForEachObject([&](gw::GameObject& go) { count += go.name() == name; });
        EXPECT_EQ(count, 1) << name;
    }
    ASSERT_NE(UiManager::ins, nullptr);
    EXPECT_NE(UiManager::ins->joystick, nullptr) << "taken from the player rig";
}

// The popup's life in the sandbox, through the real pickup: the first pin offers popup 0, the
// game stops 0.3 s later, and the close button lets it run again at once.
TEST(HudSandboxTest, APickupPopupPausesTheGameAMomentLaterAndCloseResumes) {
    gw::TestRuntime rt;
    ServicesOf(rt.engine());
    rt.Register("Sandbox", 3, BuildSandboxScene);
    gw::Scene& scene = rt.Load("Sandbox");
    rt.AdvanceSeconds(1);
    gw::GameObject* pin = scene.Find("Pin0");
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(EventUi::instance, nullptr);
    // Selects the pin directly, without steering the view ray onto it. This brings up the interact
    // button that is clicked next.
    EventUi::instance->SetItem(pin->transform());
    // The first interaction ever shows its tutorial step; the press takes it away.
    EXPECT_TRUE(rt.Find("tutorial1[1]") != nullptr);
    ASSERT_TRUE(rt.Click("Btn_interact"));
    rt.Frame();
    // This lookup passes over hidden objects, so null means that the step is no longer shown, not
    // that it was destroyed.
    EXPECT_EQ(rt.Find("tutorial1[1]"), nullptr);
    ASSERT_NE(PopUpmanager::Instance, nullptr);
    EXPECT_EQ(PopUpmanager::Instance->idPopup, 0);
    EXPECT_EQ(PopUpmanager::Instance->WatchAdsPopUp, "GetAllPin");
    EXPECT_TRUE(rt.Find("PopUps[0]") && rt.Find("PopUps[0]")->activeInHierarchy());
    EXPECT_EQ(rt.EventCount("SHOW_POPUP_REWARD_GET_PIN1"), 1);
    // The checks at 0.25 and 0.35 seconds lie on either side of the 0.3 second pause delay.
    rt.AdvanceSeconds(0.25);
    EXPECT_EQ(rt.engine().time().timeScale, 1);
    rt.AdvanceSeconds(0.1);
    EXPECT_EQ(rt.engine().time().timeScale, 0);
    rt.AdvanceSeconds(2);
    ASSERT_TRUE(rt.Click("ClosedPopup"));
    EXPECT_EQ(rt.engine().time().timeScale, 1);
    EXPECT_EQ(rt.Find("Container"), nullptr) << "the layer is hidden";
    // One more second shows that no late pause stops the game again after the close.
    rt.AdvanceSeconds(1);
    EXPECT_EQ(rt.engine().time().timeScale, 1);
}

// The drone tutorial: the view ray stops, the selection becomes chapter one's first door button,
// the drone-move button and the hint show and the character is frozen; hiding undoes it.
TEST(HudSandboxTest, DroneTutorialHoldsTheRayAndTheCharacter) {
    gw::TestRuntime rt;
    ServicesOf(rt.engine());
    rt.Register("Sandbox", 3, BuildSandboxScene);
    rt.Load("Sandbox");
    rt.AdvanceSeconds(1);
    ASSERT_NE(UiManager::ins, nullptr);
    ASSERT_NE(GameController::ins, nullptr);
    ASSERT_NE(MapController::Ins, nullptr);
    ASSERT_NE(MapController::Ins->Map1, nullptr);
    // The tutorial selects the first door button, so an empty list has to stop the test before
    // element 0 is read below.
    ASSERT_FALSE(MapController::Ins->Map1->BtnOpenDoors.empty());
    UiManager& ui = *UiManager::ins;
    GameController& gc = *GameController::ins;
    ui.DisPlayTutorial(true);
    rt.Frames(2);
    EXPECT_FALSE(gc.ProccessRayCast->IsRun);
    // The selection is compared by the Items component on the door button's object, which is what
    // the button handler holds as its current item.
    EXPECT_EQ(EventUi::instance->item,
              MapController::Ins->Map1->BtnOpenDoors[0]->gameObject().GetComponent<gw::Items>());
    EXPECT_TRUE(ui.Btn_DroneMove2->activeInHierarchy());
    EXPECT_TRUE(ui.tutorial1[0]->activeInHierarchy());
    EXPECT_FALSE(gc.playerMovement->canMove);
    ui.DisPlayTutorial(false);
    rt.Frames(2);
    EXPECT_TRUE(gc.ProccessRayCast->IsRun);
    EXPECT_FALSE(ui.Btn_DroneMove2->activeInHierarchy());
    EXPECT_FALSE(ui.tutorial1[0]->activeInHierarchy());
    EXPECT_TRUE(gc.playerMovement->canMove);
}

TEST(ToolControllerTest, PanelTogglesAndAChapterIsStoredAsLoadAndSavePoint) {
    gw::TestRuntime rt;
    rt.Register("S", 0, [](gw::Scene& s) {
        gw::GameObject& panel = s.CreateObject("Tool");
        gw::GameObject& dev = s.CreateObject("Dev");
        dev.AddComponent<ToolController>().tool = &panel;
    });
    rt.Load("S");
    ToolController& dev = *rt.FindComponent<ToolController>();
    // The panel starts shown, so the first toggle hides it and the second brings it back.
    dev.OnOff();
    EXPECT_FALSE(dev.tool->activeSelf());
    dev.OnOff();
    EXPECT_TRUE(dev.tool->activeSelf());
    // One press writes both preferences. They have to agree, because the start tutorial goes by
    // the load chapter and the title card by the save point.
    dev.btn_Chapter(6);
    EXPECT_EQ(Pref::GetPointLoadChapter(rt.engine()), 6);
    EXPECT_EQ(Pref::GetPointSave(rt.engine()), 6);
}

}  // namespace
