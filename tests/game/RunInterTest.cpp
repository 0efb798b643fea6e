// Interstitial pacing: the gate called again within the interval, the countdown announcer's
// texts in each language and its timing, the cancelled countdown, and the setting that switches
// the automatic announcer on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "services/GameSettings.h"
#include "services/ManagerAds.h"
#include "services/RunInter.h"

namespace {

// Fifty ticks make one second of game time; the tick counts written as 4 * 50 further down rely on
// this step.
constexpr float kDt = 0.02f;

// Builds a fresh engine for each test. Load must run first, since ri and text are null until it
// has found them in the game scene.
class RunInterTest : public ::testing::Test {
  protected:
    gw::Engine e;
    gw::LogCapture log;

    // The ad manager in the boot scene (it lives on), then a game scene holding the pacing
    // controller, its overlay and its text.
    void Load(bool announcer = false) {
        gw::ServicesOptions o;
        o.settings = GameSettings();
        o.settings.pacing.announcer = announcer;
        e.AddModule<gw::Services>(e, o);
        e.scenes().Register("Loading", 0, [](gw::Scene& s) {
            s.CreateObject("ManagerAds").AddComponent<ManagerAds>();
        });
        e.scenes().Register("Playing", 2, [](gw::Scene& s) {
            gw::GameObject& overlay = s.CreateObject("ShowInter");
            gw::Text& text = overlay.CreateChild("TimRunTxt").AddComponent<gw::Text>();
            overlay.SetActive(false);
            RunInter& ri = s.CreateObject("RunInter").AddComponent<RunInter>();
            ri.ShowInter = &overlay;
            ri.TimRunTxt = &text;
        });
        e.scenes().LoadNow("Loading");
        e.Tick(kDt);
        ASSERT_NE(ManagerAds::ins, nullptr);
        // Set before the game scene loads, because the controller takes its interval from the ad
        // manager at scene start; the tests' timings all assume 10 s.
        ManagerAds::ins->timeShowAds = 10;
        e.scenes().LoadNow("Playing");
        e.Tick(kDt);
        ri = RunInter::ins;
        ASSERT_NE(ri, nullptr);
        text = ri->TimRunTxt;
        // Drops what was logged while loading, so Requests counts from the start of the test
        // proper.
        log.Clear();
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole tick: 7.1 s becomes 355 ticks.
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5); ++i) e.Tick(kDt);
    }
    // Every interstitial request logs this warning first, ready or not.
    int Requests() const {
        int n = 0;
        for (const std::string& line : log.Lines())
            if (line.find("SHOWINTER") != std::string::npos) ++n;
        return n;
    }

    RunInter* ri = nullptr;
    gw::Text* text = nullptr;
};

TEST_F(RunInterTest, SceneStartTakesTheIntervalAndBuildsSixWriters) {
    Load();
    EXPECT_FLOAT_EQ(ri->timeRemote, 10);
    EXPECT_FLOAT_EQ(ri->timeRun, 0);
    EXPECT_TRUE(ri->checkRun);
    EXPECT_TRUE(ri->CheckShowPopUp);
    EXPECT_EQ(ri->actions.size(), 6u);
}

TEST_F(RunInterTest, TheGateCalledTwiceWithinTheIntervalRequestsOnce) {
    Load();
    ri->RunInterIn();
    EXPECT_EQ(Requests(), 1);
    EXPECT_FLOAT_EQ(ri->timeRun, 10);
    Seconds(3);
    ri->RunInterIn();
    EXPECT_EQ(Requests(), 1);
    Seconds(7.1);
    EXPECT_LE(ri->timeRun, 0);
    ri->RunInterIn();
    EXPECT_EQ(Requests(), 2);
}

TEST_F(RunInterTest, TheGatesIntervalDoesNotRunWhilePaused) {
    Load();
    ri->RunInterIn();
    e.time().timeScale = 0;
    // Twice the interval in ticks, yet with timeScale at 0 none of it counts towards timeRun.
    Seconds(20);
    ri->RunInterIn();
    EXPECT_EQ(Requests(), 1);
}

TEST_F(RunInterTest, WithTheAnnouncerOffNothingIsRequestedDuringPlay) {
    Load();
    Seconds(60);
    EXPECT_EQ(Requests(), 0);
    EXPECT_FALSE(ri->CheckShowAds);
}

TEST_F(RunInterTest, TheCountdownReadsInEveryLanguage) {
    struct Case {
        const char* language;
        const char* prefix;
    };
    Load();
    for (const Case c : {Case{"English", "ADS IN "}, Case{"Vietnamese", "QUẢNG CÁO TRONG "},
                         Case{"Spanish", "ANUNCIOS EN "}, Case{"Portuguese", "ANÚNCIOS EM "},
                         Case{"Indonesian", "IKLAN DI "}, Case{"Russian", "РЕКЛАМА В "}}) {
        Pref::SetLanguage(e, c.language);
        ri->StartSequence(ri->ShowInterAds(7));
        // Read without a tick in between: the countdown writes its first text as soon as it is
        // started.
        EXPECT_EQ(text->text(), std::string(c.prefix) + "7") << c.language;
        // Ends this countdown so that the next language's is the only one running.
        ri->StopAllSequences();
    }
}

TEST_F(RunInterTest, ARussianCountdownShowsThreeTwoOneZeroThenRequests) {
    Load();
    Pref::SetLanguage(e, "Russian");
    // The overlay and the flag are raised by hand, since the countdown is started directly here;
    // the checks at the end then prove that the countdown itself clears them.
    ri->ShowInter->SetActive(true);
    ri->CheckShowAds = true;
    ri->StartSequence(ri->ShowInterAds(3));
    // Seeded with the text already on screen, so the 3 is recorded before the first tick and
    // back() has something to compare with.
    std::vector<std::string> shown{text->text()};
    // Four texts of one second each take 200 ticks, with two more as slack. No request may appear
    // up to i = 197, which leaves the last four ticks for it to arrive.
    for (int i = 0; i < 4 * 50 + 2; ++i) {
        e.Tick(kDt);
        if (shown.back() != text->text()) shown.push_back(text->text());
        if (i < 4 * 50 - 2) {
            EXPECT_EQ(Requests(), 0) << i;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"РЕКЛАМА В 3", "РЕКЛАМА В 2", "РЕКЛАМА В 1",
                                               "РЕКЛАМА В 0"}));
    EXPECT_EQ(Requests(), 1);
    EXPECT_FALSE(ri->ShowInter->activeSelf());
    EXPECT_FALSE(ri->CheckShowAds);
    EXPECT_FLOAT_EQ(ri->timeRun, ri->timeRemote);
}

TEST_F(RunInterTest, ALanguageWithoutAWriterLeavesTheTextAsItWas) {
    Load();
    e.prefs().SetString("Language", "Klingon");  // a hand-edited store
    text->SetText("before");
    ri->StartSequence(ri->ShowInterAds(2));
    EXPECT_EQ(text->text(), "before");
}

TEST_F(RunInterTest, ACancelledCountdownHidesTheOverlayWithoutARequest) {
    Load();
    ri->ShowInter->SetActive(true);
    ri->CheckShowAds = true;
    ri->StartSequence(ri->ShowInterAds(3));
    // Lowering checkRun cancels a countdown already under way. The countdown notices within about
    // a second, and raises the flag again as it ends so that a later one can run.
    ri->checkRun = false;
    Seconds(1.1);
    EXPECT_EQ(Requests(), 0);
    EXPECT_FALSE(ri->ShowInter->activeSelf());
    EXPECT_TRUE(ri->checkRun);
    EXPECT_FALSE(ri->CheckShowAds);
}

TEST_F(RunInterTest, TheAnnouncerSettingRepeatsTheCountdownEveryInterval) {
    Load(/*announcer=*/true);
    EXPECT_FALSE(ri->CheckShowPopUp);
    // One interval of play before the first countdown, then 4 s of countdown.
    Seconds(9.5);
    // At 9.5 s the first interval of 10 is not over; at 10.5 the overlay is up; at 14.5 the
    // countdown, begun at about 10, has ended with its request.
    EXPECT_FALSE(ri->ShowInter->activeSelf());
    Seconds(1);
    EXPECT_TRUE(ri->ShowInter->activeSelf());
    EXPECT_EQ(Requests(), 0);
    Seconds(4);
    EXPECT_EQ(Requests(), 1);
    EXPECT_FALSE(ri->ShowInter->activeSelf());
    // A second full round of interval and countdown brings the total to 28.5 s, just past its end
    // at about 28.
    Seconds(10 + 4);
    EXPECT_EQ(Requests(), 2);
}

}  // namespace
