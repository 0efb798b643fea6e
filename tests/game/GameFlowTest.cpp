// The game-flow buttons and the reward gifts on the real HUD: pause and its pending freeze,
// continue, home, the rewarded revive by save point, the speed boost and its stacking, and each
// gift's action.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "boot/SaveGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/Pin.h"
#include "player/PlayerMovement.h"
#include "scenes/Hud.h"
#include "services/GameSettings.h"
#include "services/ManagerAds.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace {

// Plays the pause, revive, boost and gift flows on the real HUD with a reduced chapter one, either
// by clicking buttons or by calling their handlers. SetUp loads the boot scene first, because the
// ad manager and the audio made there are used by the game scene loaded after it. Tests then step
// simulated time and check the time scale, the screens, the inventory, the stored preferences and
// the reported events. Many waits are chosen to fall just before and just after a delay, so a
// changed delay in the game means reworking the sums in these tests.
constexpr float kBaseSpeed = 15;
constexpr int kTargets = 3;

// The ad manager and the audio hub in the boot scene (both live on), an empty menu, and a game
// scene with the real HUD, the level controller, the button handler, the restore and chapter
// one's holder with its pickups and targets.
struct GameFlowTest : ::testing::Test {
    gw::TestRuntime rt;
    // Owned by the engine; this is a plain pointer to set ad outcomes and read the reported
    // events.
    gw::Services* services = nullptr;
    gw::LogCapture log;

    void SetUp() override {
        gw::ServicesOptions o;
        o.settings = GameSettings();
        // Ads load only with a network, and the revive, boost and popup tests depend on a rewarded
        // video being ready.
        o.settings.platform.reachability = gw::NetworkReachability::ReachableViaLocalAreaNetwork;
        services = &rt.engine().AddModule<gw::Services>(rt.engine(), o);
        rt.Register("Loading", 0, [](gw::Scene& s) {
            s.CreateObject("ManagerAds").AddComponent<ManagerAds>();
            gw::GameObject& a = s.CreateObject("AudioManagers");
            AudioManagers& audio = a.AddComponent<AudioManagers>();
            audio.SFX = &a.CreateChild("SFX").AddComponent<gw::AudioSource>();
            audio.Music = &a.CreateChild("Music").AddComponent<gw::AudioSource>();
            audio.ButtonClick = gw::AudioClip::Create("ButtonClick", 0.1f);
            audio.BackGroudGame = gw::AudioClip::Create("BackGroudGame", 60);
        });
        rt.Register("MenuGame", 1, [](gw::Scene& s) { s.CreateObject("Menu"); });
        rt.Register("Playing", 2, [](gw::Scene& s) { BuildGame(s); });
        rt.Load("Loading");
        rt.AdvanceSeconds(3);  // the first videos have loaded
        ASSERT_NE(ManagerAds::ins, nullptr);
        rt.Load("Playing");
        // Gives the new scene's components their first frame before a test touches them.
        rt.Frame();
    }

    // Puts together what the flows touch and leaves the rest out. The HUD comes first because the
    // key icons and the popup manager used below come from its references. It needs nothing from
    // the fixture, so a reload can run it again and get a fresh level.
    static void BuildGame(gw::Scene& s) {
        const HudRefs hud = BuildHud(s);
        gw::GameObject& g = s.CreateObject("GameController");
        GameController& gc = g.AddComponent<GameController>();
        gw::GameObject& player = s.CreateObject("Player");
        // The movement step needs the player rig; only its speed is used here.
        PlayerMovement& movement = player.AddComponent<PlayerMovement>();
        movement.SetEnabled(false);
        gc.playerMovement = &movement;
        EventUi& events = s.CreateObject("EventUi").AddComponent<EventUi>();
        events.KeyUis = hud.KeyUis;
        SaveGame& save = s.CreateObject("SaveGame").AddComponent<SaveGame>();
        save.SetEnabled(false);  // no restore; its placing of the player is what is used
        save.Player = &player.transform();
        // The bound is inclusive so that the list index equals the save point number. Point n
        // stands at x = 10n, so a revive at point 1 puts the player at x = 10.
        for (int i = 0; i <= Pref::kMaxPointSave; ++i) {
            gw::GameObject& p = s.CreateObject("PointSave" + std::to_string(i));
            p.transform().SetPosition({static_cast<float>(i) * 10, 0, 5});
            save.PointSavesPlayer.push_back(&p.transform());
        }
        // The double shot makes its bullet through this factory. A bare object with the component
        // is enough, since the tests only count bullets by type.
        hud.popUps->BulletFires = [] {
            auto b = gw::GameObject::Create("Bullet");
            b->AddComponent<BulletFire>();
            return b;
        };

        gw::GameObject& root = s.CreateObject("MapController");
        MapController& maps = root.AddComponent<MapController>();
        gw::GameObject& m1 = s.CreateObject("Map1", &root.transform());
        Map1& map1 = m1.AddComponent<Map1>();
        maps.Map1 = &map1;
        for (int i = 0; i < 2; ++i)
            map1.pins.push_back(
                &s.CreateObject("Pin" + std::to_string(i), &m1.transform()).AddComponent<Pin>());
        for (int i = 0; i < 3; ++i)
            map1.Cong8s.push_back(&s.CreateObject("Cong8_" + std::to_string(i), &m1.transform()));
        for (int i = 0; i < 5; ++i)
            map1.Dans.push_back(&s.CreateObject("Dan" + std::to_string(i), &m1.transform()));
        map1.HoSo = &s.CreateObject("HoSo", &m1.transform());
        // List order matters here: the double shot takes the first target in it that is not yet
        // aimed at.
        for (int i = 0; i < kTargets; ++i) {
            gw::GameObject& t = s.CreateObject("BiaDan" + std::to_string(i), &m1.transform());
            t.transform().SetPosition({static_cast<float>(i) * 3, 1, 40});
            map1.BiaDans.push_back(&t.AddComponent<BiaDan>());
        }
        maps.Map2 = &s.CreateObject("Map2", &root.transform()).AddComponent<Map2>();
        maps.Map3 = &s.CreateObject("Map3", &root.transform()).AddComponent<Map3>();
        // Chapters two and three are bare, inactive holders. Gifts that need a piece inside them
        // therefore take the path that logs and skips.
        maps.Map2->gameObject().SetActive(false);
        maps.Map3->gameObject().SetActive(false);
    }

    // These accessors look the object up on each call, because a reload replaces the level and a
    // kept reference would dangle.
    EventUi& events() const { return *EventUi::instance; }
    UiManager& ui() const { return *UiManager::ins; }
    GameController& gc() const { return *GameController::ins; }
    PopUpmanager& popUps() const { return *PopUpmanager::Instance; }
    float speed() const { return gc().playerMovement->speed; }
    float timeScale() { return rt.engine().time().timeScale; }
    gw::AudioSource& music() const { return *AudioManagers::Ins->Music; }
    // Counts interstitial requests by their log line. The log keeps growing, so clear it before
    // the step whose requests are to be counted.
    int Requests() const {
        int n = 0;
        for (const std::string& line : log.Lines())
            if (line.find("SHOWINTER") != std::string::npos) ++n;
        return n;
    }
    // Decides how a rewarded video ends: Earned pays the reward, Closed does not. Set it before
    // the click that starts the video.
    void Rewarded(gw::AdOutcome outcome) {
        services->SetAdOutcome(gw::AdFormat::Rewarded, outcome);
    }
    // An object the scene builder does not make: gone once the scene has been reloaded.
    void MarkScene() { rt.engine().scenes().activeScene()->CreateObject("Marker"); }
    // Means something only after MarkScene; without the marker it reports a reload that did not
    // happen.
    bool SameScene() { return rt.engine().Find("Marker") != nullptr; }
    // Runs gift `name` as a paid popup would.
    void Gift(std::string_view name) {
        auto it = popUps().actions.find(name);
        // Stops before the end iterator is used. The assertion leaves this helper only, so the
        // calling test goes on with a failure recorded.
        ASSERT_NE(it, popUps().actions.end()) << name;
        it->second();
    }
};

// --- Pause and continue ---

TEST_F(GameFlowTest, PauseShowsTheScreenAtOnceAndStopsTimeSixTenthsLater) {
    ASSERT_TRUE(rt.Click("HudCanvas/Pause"));
    EXPECT_TRUE(ui().UiPauseGame->activeSelf());
    EXPECT_TRUE(music().isPaused());
    EXPECT_EQ(rt.PlayCount("ButtonClick"), 1);
    // The two waits bracket the 0.6 s delay: time still runs at 0.5 s and stands at 0.65 s.
    rt.AdvanceSeconds(0.5);
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(0.15);
    EXPECT_EQ(timeScale(), 0);

    ASSERT_TRUE(rt.Click("ScreenCanvas/UiPauseGame/Btn_Continue"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(ui().UiPauseGame->activeSelf());
    EXPECT_FALSE(music().isPaused());
    // Long enough for a leftover freeze to land after the continue, if there were one.
    rt.AdvanceSeconds(2);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(GameFlowTest, ContinueWithinTheDelayDropsThePendingFreeze) {
    events().Pause();
    // Half of the 0.6 s delay has gone, so the freeze is still waiting when Continue is pressed;
    // the two seconds below pass the moment it was due.
    rt.AdvanceSeconds(0.3);
    events().Btn_Continue();
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(2);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(GameFlowTest, TwoPausePressesFreezeOnceAndOneContinueEndsThePause) {
    events().Pause();
    rt.AdvanceSeconds(0.2);
    // The second press starts the delay again. Pressed at 0.2 s, it moves the freeze from 0.6 s to
    // 0.8 s, so time runs at 0.7 s and stands at 0.85 s.
    events().Pause();
    rt.AdvanceSeconds(0.5);  // the first press's freeze would have landed by now
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(0.15);
    EXPECT_EQ(timeScale(), 0);
    events().Btn_Continue();
    rt.AdvanceSeconds(2);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(GameFlowTest, HomeInTheFrameTheFreezeWouldLandLoadsTheMenuRunning) {
    events().Pause();
    // The frame in which the delay runs out; with steps of 1/60 s it would be the 36th. Rounding
    // matters because the division may come out just below the whole number.
    const int landing = static_cast<int>(std::lround(0.6 / rt.dt()));
    rt.Frames(landing - 1);
    ASSERT_EQ(timeScale(), 1);
    ASSERT_TRUE(rt.Click("ScreenCanvas/UiPauseGame/Btn_Home"));
    // The menu load and the freeze would both fall in this one frame, and the menu must not come
    // up with time stopped.
    rt.Frame();
    EXPECT_EQ(rt.engine().scenes().activeScene()->name(), "MenuGame");
    EXPECT_EQ(timeScale(), 1);
}

// A loss, the finish screen and a revive each take over from a pause pressed just before: the
// freeze never lands, the pause screen goes and the music plays on.
TEST_F(GameFlowTest, ALossTheFinishOrAReviveEndsAPendingPause) {
    struct Case {
        const char* what;
        std::function<void(GameFlowTest&)> act;
    };
    const Case cases[] = {
        {"loss", [](GameFlowTest& t) { t.ui().StartSequence(t.ui().SetOver(2)); }},
        {"finish", [](GameFlowTest& t) { t.ui().StartSequence(t.ui().SetFinish(0)); }},
        {"revive in place",
         [](GameFlowTest& t) {
             // Save point 1 is revived without a reload, so the same pause screen and music can be
             // checked afterwards.
             Pref::SetPointSave(t.rt.engine(), 1);
             t.events().OnRevive(true);
         }},
    };
    for (const Case& c : cases) {
        events().Pause();
        rt.AdvanceSeconds(0.3);
        c.act(*this);
        rt.Frame();  // the finish screen comes a frame later
        EXPECT_FALSE(ui().UiPauseGame->activeSelf()) << c.what;
        EXPECT_FALSE(music().isPaused()) << c.what;
        // With the 0.3 s before, this goes well past the 0.6 s at which the dropped freeze was
        // due.
        rt.AdvanceSeconds(1);
        EXPECT_EQ(timeScale(), 1) << c.what;
        // The cases share one scene, so the finish screen is taken down before the next pause.
        ui().GameFinishUi->SetActive(false);
    }
}

TEST_F(GameFlowTest, APauseAfterTheContinueStillFreezes) {
    events().Pause();
    rt.AdvanceSeconds(0.3);
    events().Btn_Continue();
    // Continue must drop the first freeze without harming this new one, which counts its own 0.6 s
    // from here and has landed at 0.65 s.
    events().Pause();
    rt.AdvanceSeconds(0.65);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(ui().UiPauseGame->activeSelf());
}

TEST_F(GameFlowTest, APauseWhileTimeStandsNeverFreezesAfterContinue) {
    rt.engine().time().timeScale = 0;  // a popup's freeze
    events().Pause();
    rt.AdvanceSeconds(2);
    // Continue has to start time again and also drop the pause made while it stood, or the next
    // two seconds would end in a freeze.
    events().Btn_Continue();
    rt.AdvanceSeconds(2);
    EXPECT_EQ(timeScale(), 1);
    events().Pause();  // and a later pause still works
    rt.AdvanceSeconds(0.7);
    EXPECT_EQ(timeScale(), 0);
}

TEST_F(GameFlowTest, HomeAsksForAnInterstitialAndLoadsTheMenu) {
    events().Pause();
    rt.AdvanceSeconds(1);
    // Cleared so that the count below holds only what the Home button asks for.
    log.Clear();
    ASSERT_TRUE(rt.Click("ScreenCanvas/UiPauseGame/Btn_Home"));
    EXPECT_EQ(Requests(), 1);
    // The freeze had landed a good while ago, so Home itself must set time running before the menu
    // loads.
    EXPECT_EQ(timeScale(), 1);
    rt.Frame();
    EXPECT_EQ(rt.engine().scenes().activeScene()->name(), "MenuGame");
}

// --- Revive ---

TEST_F(GameFlowTest, AReviveAtChapterOnesRevivePointKeepsTheScene) {
    Pref::SetPointSave(rt.engine(), 1);
    MarkScene();
    ui().SetAcGameOver(true);
    // Set so that the revive has something to clear; a level still marked as decided could not be
    // played on.
    gc().checkWin = true;
    Rewarded(gw::AdOutcome::Earned);
    ASSERT_TRUE(rt.Click("ScreenCanvas/GameOverUi/Revive"));
    // Leaves time for the video to play through and pay its reward, which is what sets off the
    // revive.
    rt.AdvanceSeconds(4);
    EXPECT_TRUE(SameScene()) << "not reloaded";
    EXPECT_FALSE(ui().GameOverUi->activeSelf());
    EXPECT_TRUE(ui().UiMission[1]->activeSelf());
    EXPECT_FALSE(gc().checkWin);
    EXPECT_FLOAT_EQ(SaveGame::instance->Player->position().x, 10);
    EXPECT_EQ(rt.EventCount("CheckRivive_1_1"), 1);
}

TEST_F(GameFlowTest, AReviveInPlaceStopsTheGameOversAlreadyOnTheirWay) {
    Pref::SetPointSave(rt.engine(), 1);
    ui().StartSequence(ui().SetOver(2));  // the first bird
    rt.AdvanceSeconds(0.4);
    ui().StartSequence(ui().SetOver(2));  // the second, a little later
    // By now the first loss is 2.1 s old and the second 1.7 s. The screen is up, but both
    // sequences still have their main-menu button to come.
    rt.AdvanceSeconds(1.7);
    ASSERT_TRUE(ui().GameOverUi->activeSelf());
    events().OnRevive(true);
    // Outlasts what was left of both sequences; had one of them survived, it would bring back the
    // screen or its button.
    rt.AdvanceSeconds(5);
    EXPECT_FALSE(ui().GameOverUi->activeSelf());
    EXPECT_FALSE(ui().Btn_MainMenuOver->activeSelf());
    EXPECT_TRUE(SaveGame::instance->Player->gameObject().activeSelf());

    // A loss after the revive shows the screen, and its main-menu button 3 s later.
    ui().StartSequence(ui().SetOver(0));
    rt.AdvanceSeconds(0.1);
    EXPECT_TRUE(ui().GameOverUi->activeSelf());
    EXPECT_FALSE(ui().Btn_MainMenuOver->activeSelf());
    rt.AdvanceSeconds(3);
    EXPECT_TRUE(ui().Btn_MainMenuOver->activeSelf());
}

TEST_F(GameFlowTest, AReviveReloadsEvenOverAPauseThatHasLanded) {
    // Point 4 is not revived in place, so this revive has to go through a scene reload.
    Pref::SetPointSave(rt.engine(), 4);
    MarkScene();
    ui().SetAcGameOver(true);
    events().Pause();
    rt.AdvanceSeconds(1);
    ASSERT_EQ(timeScale(), 0);
    events().OnRevive(true);
    // The reload has to get through although the pause had brought game time to a stop.
    rt.AdvanceSeconds(0.3);
    EXPECT_FALSE(SameScene()) << "reloaded";
}

TEST_F(GameFlowTest, AReviveElsewhereStoresTheCardsAndReloads) {
    Pref::SetPointSave(rt.engine(), 4);
    gc().card = {0, 1, 0, 1, 0};
    MarkScene();
    events().OnRevive(true);
    // The record lists the indices of the cards held, not their numbers: {0, 1, 0, 1, 0} becomes
    // "1,3,".
    EXPECT_EQ(Pref::GetDataKeyCard(rt.engine(), 0), "1,3,");
    rt.AdvanceSeconds(0.3);
    EXPECT_FALSE(SameScene()) << "reloaded";
    EXPECT_EQ(rt.EventCount("CheckRivive_2_2"), 1);
}

TEST_F(GameFlowTest, TwoRevivesKeepTheKeyCardCount) {
    Pref::SetPointSave(rt.engine(), 8);
    gc().card = {1, 0, 1, 0, 0};
    events().OnRevive(true);
    const std::string first = Pref::GetDataKeyCard(rt.engine(), 0);
    rt.AdvanceSeconds(0.3);
    gc().card = {1, 0, 1, 0, 0};  // what the restore of the reloaded scene gives back
    events().OnRevive(true);
    EXPECT_EQ(first, "0,2,");
    // The second revive must replace the stored record; appending would give "0,2,0,2," and the
    // cards would double on restore.
    EXPECT_EQ(Pref::GetDataKeyCard(rt.engine(), 0), first);
}

TEST_F(GameFlowTest, ReviveReportsBySavePoint) {
    struct Case {
        int point;
        const char* event;
    };
    // A null event means that the point reports nothing, as with 0 and 6. Points 4 and 5 share one
    // name, so the name cannot be worked out from the number alone.
    const Case cases[] = {{1, "CheckRivive_1_1"},
                          {2, "CheckRivive_1_2"},
                          {3, "CheckRivive_2_1"},
                          {4, "CheckRivive_2_2"},
                          {5, "CheckRivive_2_2"},
                          {7, "CheckRivive_3_3"},
                          {8, "CheckRivive_3_4"},
                          {9, "CheckRivive_3_6"},
                          {10, "CheckRivive_3_0"},
                          {0, nullptr},
                          {6, nullptr}};
    for (const Case& c : cases) {
        // Earlier rows leave their events in the list, so only those added after this index are
        // looked at.
        const std::size_t before = services->offlineAnalytics()->events().size();
        Pref::SetPointSave(rt.engine(), c.point);
        events().OnRevive(true);
        rt.AdvanceSeconds(0.3);  // let a reload happen
        const auto& all = services->offlineAnalytics()->events();
        std::vector<std::string> revives;
        // Filtered by prefix because reloads and other systems may report events of their own in
        // the meantime.
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].name.starts_with("CheckRivive_")) revives.push_back(all[i].name);
        if (c.event)
            EXPECT_EQ(revives, std::vector<std::string>{c.event}) << c.point;
        else
            EXPECT_TRUE(revives.empty()) << c.point;
    }
}

TEST_F(GameFlowTest, AVideoWithoutRewardLeavesTheGameOverScreen) {
    Pref::SetPointSave(rt.engine(), 4);
    ui().SetAcGameOver(true);
    MarkScene();
    // The video is shown but closed without a reward, so there must be no reload and no report.
    Rewarded(gw::AdOutcome::Closed);
    events().Revive();
    rt.AdvanceSeconds(5);
    EXPECT_TRUE(SameScene());
    EXPECT_TRUE(ui().GameOverUi->activeSelf());
    EXPECT_EQ(rt.EventCount("CheckRivive_2_2"), 0);
}

// --- Speed boost ---

TEST_F(GameFlowTest, ABoostBoughtByVideoDoublesTheSpeedForFifteenSeconds) {
    // Chapter point 3 belongs to the second chapter, which is why the event below ends in MAP2.
    Pref::SetPointLoadChapter(rt.engine(), 3);
    Rewarded(gw::AdOutcome::Earned);
    ASSERT_TRUE(rt.Click("HudCanvas/Btn_x2Speed"));
    // Covers the video and leaves the boost freshly begun; its fifteen seconds count from the
    // reward, not from the click.
    rt.AdvanceSeconds(3.5);
    EXPECT_FLOAT_EQ(speed(), 2 * kBaseSpeed);
    EXPECT_TRUE(ui().SpeedUi->activeSelf());
    EXPECT_FALSE(ui().Btn_x2Speed->activeSelf());
    EXPECT_EQ(rt.EventCount("CHECK_SPEEDUP_MAP2"), 1);
    rt.AdvanceSeconds(15);
    EXPECT_FLOAT_EQ(speed(), kBaseSpeed);
    EXPECT_FALSE(ui().SpeedUi->activeSelf());
    EXPECT_TRUE(ui().Btn_x2Speed->activeSelf());
}

TEST_F(GameFlowTest, BoostsStackToFourTimesAndEachHalvesAfter15s) {
    events().Get_X2_Speed();
    rt.AdvanceSeconds(5);
    Gift("X2Speed");
    EXPECT_FLOAT_EQ(speed(), 4 * kBaseSpeed);
    // At 15.1 s the first boost has ended while the second, begun at 5 s, runs until 20 s. Ending
    // one halves the speed, 60 to 30; going straight back to 15 would take away the second as
    // well.
    rt.AdvanceSeconds(10.1);
    EXPECT_FLOAT_EQ(speed(), 2 * kBaseSpeed);
    EXPECT_TRUE(ui().Btn_x2Speed->activeSelf()) << "the button is back when the first ends";
    rt.AdvanceSeconds(5);
    EXPECT_FLOAT_EQ(speed(), kBaseSpeed);
}

TEST_F(GameFlowTest, TheBoostsFifteenSecondsDoNotRunWhilePaused) {
    events().Get_X2_Speed();
    rt.AdvanceSeconds(5);
    rt.engine().time().timeScale = 0;
    // Thirty seconds pass with game time stopped and use up none of the ten the boost has left; it
    // ends 10.1 s after time runs again.
    rt.AdvanceSeconds(30);
    EXPECT_FLOAT_EQ(speed(), 2 * kBaseSpeed);
    rt.engine().time().timeScale = 1;
    rt.AdvanceSeconds(10.1);
    EXPECT_FLOAT_EQ(speed(), kBaseSpeed);
}

TEST_F(GameFlowTest, BoostReportsByChapter) {
    struct Case {
        int point;
        const char* event;
    };
    // Points 0 and 2 report chapter one, 5 chapter two, 6 and 8 chapter three. Points 9 and 10
    // report nothing but still get the boost.
    for (const Case c : {Case{0, "CHECK_SPEEDUP_MAP1"}, Case{2, "CHECK_SPEEDUP_MAP1"},
                         Case{5, "CHECK_SPEEDUP_MAP2"}, Case{6, "CHECK_SPEEDUP_MAP3"},
                         Case{8, "CHECK_SPEEDUP_MAP3"}, Case{9, nullptr}, Case{10, nullptr}}) {
        const std::size_t before = services->offlineAnalytics()->events().size();
        Pref::SetPointLoadChapter(rt.engine(), c.point);
        // Called as if the video had just ended. No time passes between the rows, so no boost runs
        // out and the speed keeps doubling.
        events().OnX2Speed(true);
        const auto& all = services->offlineAnalytics()->events();
        std::vector<std::string> names;
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].name.starts_with("CHECK_SPEEDUP_")) names.push_back(all[i].name);
        if (c.event)
            EXPECT_EQ(names, std::vector<std::string>{c.event}) << c.point;
        else
            EXPECT_TRUE(names.empty()) << c.point;
    }
    // An unpaid result must change nothing: seven doublings of 15 give 15 × 128 = 1920, and an
    // eighth would show at once.
    events().OnX2Speed(false);
    EXPECT_FLOAT_EQ(speed(), kBaseSpeed * 128) << "seven paid boosts, the unpaid one nothing";
}

// --- Gifts ---

TEST_F(GameFlowTest, EveryGiftNameHasAnAction) {
    // A popup offers its gift by name, so a name without an entry in the action map would leave
    // the player's reward without effect.
    for (std::string_view name : ConstName::CheckWatchAdsPopUp)
        EXPECT_TRUE(popUps().actions.contains(name)) << name;
}

TEST_F(GameFlowTest, TheTwoBulletGiftsGrantTheSameExtraBullet) {
    for (const char* gift : {"GetX2Dan", "GetX1BulletNow"}) {
        // The stored count and the one held in the level are separate and must both rise by one.
        const int stored = Pref::GetData(rt.engine(), 2);
        const int held = gc().data[GameController::kBullets];
        Gift(gift);
        EXPECT_EQ(Pref::GetData(rt.engine(), 2), stored + 1) << gift;
        EXPECT_EQ(gc().data[GameController::kBullets], held + 1) << gift;
        // The event name carries the new stored total, so the two gifts report different names and
        // each is found once.
        EXPECT_EQ(rt.EventCount("PICKUP_BULLET_" + std::to_string(stored + 1)), 1) << gift;
    }
}

TEST_F(GameFlowTest, ChapterOneGiftsFillTheInventoryAndHideWhatTheyReplace) {
    Map1& map = *MapController::Ins->Map1;
    Gift("GetAllPin");
    for (const Pin* pin : map.pins) {
        EXPECT_TRUE(pin->CheckPin);
        EXPECT_FALSE(pin->gameObject().activeSelf());
    }
    Gift("GetX1HandCuffs");
    EXPECT_EQ(gc().data[GameController::kHandcuffs], 1);
    EXPECT_EQ(Pref::GetData(rt.engine(), 0), 1);
    // A single handcuff hides the first pickup and leaves the others, so the same pair is not
    // there to be collected again.
    EXPECT_FALSE(map.Cong8s[0]->activeSelf());
    EXPECT_TRUE(map.Cong8s[1]->activeSelf());
    Gift("GetAllCong");
    // One was already held, and the total must be 3, the number of pickups; one more for each of
    // the three would make 4.
    EXPECT_EQ(gc().data[GameController::kHandcuffs], 3);
    for (const gw::GameObject* c : map.Cong8s) EXPECT_FALSE(c->activeSelf());
    Gift("GetHoSoNow");
    EXPECT_EQ(gc().data[GameController::kRecord], 1);
    EXPECT_FALSE(map.HoSo->activeSelf());
    Gift("Get1Bullet");
    EXPECT_EQ(gc().data[GameController::kBullets], 1);
}

TEST_F(GameFlowTest, TheDoubleShotAimsAtTheFirstFreeTargetAndSpendsABullet) {
    Map1& map = *MapController::Ins->Map1;
    // With target 0 already taken, the shot has to go to target 1 and leave target 2 free.
    map.BiaDans[0]->IsFire = true;
    gc().data[GameController::kBullets] = 5;
    Gift("ShootX2");
    EXPECT_TRUE(map.BiaDans[1]->IsFire);
    EXPECT_FALSE(map.BiaDans[2]->IsFire);
    // The count of targets fired at and the count of bullets used are kept apart; the next test
    // shows that they can differ.
    EXPECT_EQ(gc().FireFire, 1);
    EXPECT_EQ(events().IdBullet, 1);
    EXPECT_EQ(rt.engine().FindObjectsOfType<BulletFire>().size(), 1u);
}

TEST_F(GameFlowTest, DoubleShotWithAllTargetsAimedSpendsABullet) {
    for (BiaDan* t : MapController::Ins->Map1->BiaDans) t->IsFire = true;
    gc().data[GameController::kBullets] = 5;
    Gift("ShootX2");
    // No target was free, so this count stays at 0, although the bullet is used and created all
    // the same.
    EXPECT_EQ(gc().FireFire, 0);
    EXPECT_EQ(events().IdBullet, 1);
    EXPECT_EQ(rt.engine().FindObjectsOfType<BulletFire>().size(), 1u) << "the bullet is created";
}

TEST_F(GameFlowTest, GiftsOfAnAbsentChapterPieceAreLoggedAndSkipped) {
    // The chapter holders exist here but lack the pieces these gifts work on; the log must name
    // the gift that was skipped.
    for (const char* gift : {"X2SpeedEle", "SetUpNow"}) {
        log.Clear();
        Gift(gift);
        EXPECT_TRUE(log.Contains(gift)) << gift;
    }
    // Now the holder itself is missing, which is a different check in the gift with its own
    // message.
    MapController::Ins->Map3 = nullptr;
    log.Clear();
    Gift("SetUpNow");
    EXPECT_TRUE(log.Contains("no chapter three"));
    MapController::Ins->Map2 = nullptr;
    log.Clear();
    Gift("GetX2Book");
    EXPECT_TRUE(log.Contains("no chapter-two holder"));
}

TEST_F(GameFlowTest, APopupGiftTakenByVideoIsGrantedAndReported) {
    ui().SetPopUp(3, "GetAllCong");
    // Enough time for the popup to open and stop the game; the video then has to play and pay out
    // while game time stands.
    rt.AdvanceSeconds(0.5);
    EXPECT_EQ(timeScale(), 0);
    Rewarded(gw::AdOutcome::Earned);
    ASSERT_TRUE(rt.Click("PopUpCanvas/Container/WatchAdsPopUp"));
    rt.AdvanceSeconds(4);
    // Taking the gift must also lift the popup's freeze, or the player would be left in a stopped
    // level.
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(gc().data[GameController::kHandcuffs], 3);
    EXPECT_FALSE(popUps().Container->activeSelf());
    EXPECT_EQ(rt.EventCount("CLICK_BUTTON_REWARD_POPUP_GET_1HANDCUFF"), 1);
}

TEST_F(GameFlowTest, APopupClosedGrantsNothing) {
    ui().SetPopUp(3, "GetAllCong");
    rt.AdvanceSeconds(0.5);
    ASSERT_TRUE(rt.Click("PopUpCanvas/Container/ClosedPopup"));
    EXPECT_EQ(timeScale(), 1);
    rt.AdvanceSeconds(1);
    EXPECT_EQ(gc().data[GameController::kHandcuffs], 0);
    EXPECT_FALSE(popUps().Container->activeSelf());
    // The name of the waiting gift is cleared, so nothing is left over that a later video could
    // still grant.
    EXPECT_TRUE(popUps().WatchAdsPopUp.empty());
}

}  // namespace
