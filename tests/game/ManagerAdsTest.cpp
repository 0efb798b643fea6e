// The ad manager against the offline services: consent strings, the rewarded-video contract,
// dropped callbacks of unloaded scenes, retry caps and offline remote configuration.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "services/ConfigRemote.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"

namespace {

// Each test here builds a fresh engine, boots a scene holding the ad manager, and runs fixed 1/60
// s frames, so loads, shows and retries happen in simulated time. The offline SDKs are scripted
// through outcomes and behaviours; a test then presses through ManagerAds::ins, lets seconds pass,
// and reads the callback's results, the manager's flags or the SDKs' own counters. Boot has to run
// before anything touches ins, and a video needs some seconds to load before a press can show it.
// The consent test stands apart, calling a static function without an engine.
constexpr float kDt = 1.0f / 60.0f;

// A boot scene with the ad manager, and a scene of callers.
struct AdsWorld {
    gw::Engine e;
    // Taken from e, so e must stay declared above it: members are initialised in declaration
    // order.
    gw::Services& services = ServicesOf(e);

    // Reachability is set before the boot scene loads, because the manager behaves differently
    // from its start when there is no connection. With online false the platform keeps its
    // default, which the offline tests count on.
    void Boot(bool online) {
        if (online)
            services.platform().SetReachability(
                gw::NetworkReachability::ReachableViaLocalAreaNetwork);
        e.scenes().Register("Loading", 0, [](gw::Scene& s) {
            gw::GameObject& go = s.CreateObject("ManagerAds");
            go.AddComponent<ManagerAds>();
            go.AddComponent<ConfigRemote>();
        });
        e.scenes().Register("Other", 1, [](gw::Scene& s) { s.CreateObject("Caller"); });
        e.scenes().LoadNow("Loading");
        Seconds(0.1);
        // ASSERT macros return from the function they stand in, so Boot has to return void.
        ASSERT_NE(ManagerAds::ins, nullptr);
    }
    // Rounds to whole frames. As a float, kDt lies slightly above 1/60, so 0.1 / kDt falls just
    // short of 6; truncating would run 5 frames instead of 6.
    void Seconds(double s) {
        for (long i = 0; i < std::lround(s / kDt); ++i) e.Tick(kDt);
    }
    // Leaves the boot scene. Tests go on using ManagerAds::ins afterwards, so the manager has to
    // outlive the scene that created it. The returned reference is good only while "Other" stays
    // loaded.
    gw::GameObject& Caller() {
        e.scenes().LoadNow("Other");
        return *e.Find("Caller");
    }
};

// Inheriting the world lets test bodies call Boot and Seconds directly. Tests that loop over cases
// make their own AdsWorld instead, so that no state passes from one case to the next.
class ManagerAdsTest : public ::testing::Test, protected AdsWorld {};

// Length decides first: "abc" has three characters and is refused, "abcd" has four and is granted.
// The doubled tilde overrides length, so "2~~dv.2878.33" is refused, while "2~2878~dv.33", with a
// list between its tildes, is granted.
TEST(ConsentStringTest, GrantedWhenLongerThanThreeUnlessItIsARefusal) {
    struct Case {
        const char* value;
        bool granted;
    };
    for (const Case c :
         {Case{"", false}, Case{"1~2", false}, Case{"abc", false}, Case{"1~", false},
          Case{"1~28", true}, Case{"2878", true}, Case{"1~2878.3234.1301.2253", true},
          Case{"abcd", true},
          // A refusal stays a refusal whatever its length, even when it discloses vendor 2878.
          Case{"1~~", false}, Case{"2~~dv.2878.33", false}, Case{"12~~dv.1", false},
          Case{"2~2878~dv.33", true}, Case{"~abc", true}})
        EXPECT_EQ(ManagerAds::ConsentGranted(c.value), c.granted) << c.value;
}

TEST_F(ManagerAdsTest, RewardThenCloseGrantsOnceWithTrue) {
    Boot(true);
    services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Earned);
    Seconds(3);
    gw::GameObject& caller = Caller();
    // A vector rather than a flag, so that a second callback fails the comparison just as a wrong
    // value does.
    std::vector<bool> results;
    ManagerAds::ins->ShowRewarded(caller, [&](bool r) { results.push_back(r); });
    Seconds(4);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(ManagerAds::ins->isAdsShowing);
}

// The game keeps revenue as a float; analytics gets that float's shortest decimal, so an
// impression worth 0.012 is logged as 0.012 (not as the float's exact 0.012000000104308128).
TEST(ManagerAdsRevenueTest, ImpressionRevenueReachesAnalyticsAsItsShortestDecimal) {
    // 1.5 is exact as a float and would survive plain widening to double; the other values would
    // not.
    for (const double revenue : {0.012, 0.002, 1.5, 0.1}) {
        AdsWorld w;
        // Read, change one field, write back, so the rest of the behaviour keeps its defaults.
        // This comes before Boot so that the first video loaded already carries the revenue.
        gw::AdBehaviour b = w.services.offlineAds()->behaviour(gw::AdFormat::Rewarded);
        b.revenue = revenue;
        w.services.offlineAds()->SetBehaviour(gw::AdFormat::Rewarded, b);
        w.Boot(true);
        w.services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Earned);
        w.Seconds(3);
        ManagerAds::ins->ShowRewarded(w.Caller(), [](bool) {});
        w.Seconds(4);
        // The mediation's impressions name their ad unit; the app-open SDK's do not.
        std::vector<double> logged;
        for (const gw::LoggedEvent& e : w.services.offlineAnalytics()->events()) {
            if (e.name != "ad_impression") continue;
            // The two parameters may come in either order, so both are gathered before the event
            // is judged.
            const double* value = nullptr;
            bool rewarded = false;
            for (const gw::AnalyticsParameter& p : e.parameters) {
                // get_if yields null when the parameter holds another type, so revenue sent as
                // text would leave the list empty and fail below.
                if (p.name == "value") value = std::get_if<double>(&p.value);
                if (p.name == "ad_unit_name")
                    rewarded = p.value == decltype(p.value){std::string("rewarded_video")};
            }
            if (rewarded && value) logged.push_back(*value);
        }
        // Compared exactly, since a tolerance would hide the widened float. A second rewarded
        // impression for the one show would fail too.
        EXPECT_EQ(logged, std::vector<double>{revenue}) << revenue;
    }
}

TEST_F(ManagerAdsTest, CloseBeforeRewardReportsFalseAndTheLateRewardDoesNothing) {
    Boot(true);
    gw::AdBehaviour b = services.offlineAds()->behaviour(gw::AdFormat::Rewarded);
    b.rewardOrder = gw::RewardOrder::CloseBeforeReward;
    services.offlineAds()->SetBehaviour(gw::AdFormat::Rewarded, b);
    Seconds(3);
    gw::GameObject& caller = Caller();
    std::vector<bool> results;
    ManagerAds::ins->ShowRewarded(caller, [&](bool r) { results.push_back(r); });
    Seconds(4);
    // The close gives the final answer: the reward that follows must neither add a second result
    // nor turn the false into true.
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ManagerAdsTest, NoVideoMeansNoCallback) {
    Boot(false);
    gw::GameObject& caller = Caller();
    bool called = false;
    ManagerAds::ins->ShowRewarded(caller, [&](bool) { called = true; });
    Seconds(4);
    EXPECT_FALSE(called);
    // The press is left unanswered rather than answered with false, and stays pending.
    EXPECT_TRUE(ManagerAds::ins->hasPendingReward());
}

// Each case leaves the manager with a different history, such as a press still pending or a failed
// show. The last press must then work the same way in all of them.
TEST(ManagerAdsPressTest, APressWhileAVideoIsAvailableShowsIt) {
    enum class Before { NonePressed, NoneUnpressed, OfflinePressed, ShowFailed, ClosedUnpaid };
    struct Case {
        const char* name;
        Before before;
    };
    for (const Case c : {Case{"no video, pressed", Before::NonePressed},
                         Case{"no video, not pressed", Before::NoneUnpressed},
                         Case{"offline, pressed", Before::OfflinePressed},
                         Case{"the show failed", Before::ShowFailed},
                         Case{"closed unpaid", Before::ClosedUnpaid}}) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.Boot(c.before != Before::OfflinePressed);
        w.Seconds(3);
        gw::GameObject& caller = w.Caller();
        std::vector<bool> earlier;
        // Presses belonging to the history report into their own list, so a late answer to one
        // cannot pass for the answer to the last press.
        const auto press = [&] {
            ManagerAds::ins->ShowRewarded(caller, [&](bool r) { earlier.push_back(r); });
        };
        switch (c.before) {
            case Before::NonePressed:
                w.services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::None);
                w.Seconds(0.1);
                press();
                break;
            case Before::NoneUnpressed:
                w.services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::None);
                break;
            case Before::OfflinePressed:
                press();
                w.services.platform().SetReachability(
                    gw::NetworkReachability::ReachableViaLocalAreaNetwork);
                break;
            case Before::ShowFailed:
                w.services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Fail);
                press();
                break;
            case Before::ClosedUnpaid:
                w.services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Closed);
                press();
                break;
        }
        w.Seconds(4);
        // Videos fill again; once one has had time to load, a press shows it and pays.
        w.services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Earned);
        w.Seconds(2);
        // Taken after the wait because the history may already have had its answer by then; only
        // growth from here on is a late one.
        const std::size_t before = earlier.size();
        std::vector<bool> results;
        ManagerAds::ins->ShowRewarded(caller, [&](bool r) { results.push_back(r); });
        w.Seconds(4);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(earlier.size(), before);  // the earlier press is never answered late
    }
}

TEST_F(ManagerAdsTest, PauseAndResumeAreForwardedToTheMediationSdk) {
    Boot(true);
    e.SetApplicationPaused(true);
    // Read with no tick in between, so the pause has to reach the SDK within the call itself.
    EXPECT_TRUE(services.offlineAds()->paused());
    e.SetApplicationPaused(false);
    EXPECT_FALSE(services.offlineAds()->paused());
}

TEST(ManagerAdsReturnTest, ComingBackShowsALoadedAppOpenAdOutsideTheBootScene) {
    struct Case {
        bool inBootScene;
        int shown;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.inBootScene ? "in the boot scene" : "in another scene");
        AdsWorld w;
        w.Boot(true);
        // The ad is loaded by hand, with its unit id in place first, so the test does not hang on
        // when the manager would load one itself.
        ManagerAds::ins->_adUnitId = w.services.settings().appOpen.adUnitId;
        ManagerAds::ins->LoadAppOpenAd();
        w.Seconds(3);
        // Without a loaded ad the boot scene case would count 0 shows for the wrong reason.
        ASSERT_TRUE(ManagerAds::ins->hasAppOpenAd());
        if (!c.inBootScene) w.Caller();
        gw::OfflineAppOpenAds& sdk = *w.services.offlineAppOpenAds();
        w.e.SetApplicationPaused(true);
        w.Seconds(0.5);
        EXPECT_EQ(sdk.shows(), 0);  // going away shows nothing
        w.e.SetApplicationPaused(false);
        w.Seconds(0.5);
        EXPECT_EQ(sdk.shows(), c.shown);
    }
}

TEST_F(ManagerAdsTest, ARewardArrivingAfterItsSceneUnloadedIsDropped) {
    Boot(true);
    services.SetAdOutcome(gw::AdFormat::Rewarded, gw::AdOutcome::Earned);
    Seconds(3);
    bool called = false;
    ManagerAds::ins->ShowRewarded(Caller(), [&](bool) { called = true; });
    e.scenes().LoadNow("Loading");  // the caller's scene goes while the video plays
    // Capturing starts after the scene change, so only messages from the wait are searched.
    gw::LogCapture log;
    Seconds(4);
    EXPECT_FALSE(called);
    // Tells a reward that came and was dropped from one that never came, which would leave called
    // false as well.
    EXPECT_TRUE(log.Contains("dropped"));
}

TEST_F(ManagerAdsTest, InterstitialLoadFailuresStopAfterElevenRetries) {
    Boot(false);  // offline: every request goes unfilled
    Seconds(60);
    // The counter comes to rest one past the cap.
    EXPECT_EQ(ManagerAds::ins->countLoadInterside, ManagerAds::kMaxRetries + 1);
    // The SDK's own count, held over another 30 s, shows that requests have really stopped and not
    // just the counter.
    const int requests = services.offlineAds()->loadRequests(gw::AdFormat::Interstitial);
    Seconds(30);
    EXPECT_EQ(services.offlineAds()->loadRequests(gw::AdFormat::Interstitial), requests);
}

TEST_F(ManagerAdsTest, AppOpenRetriesElevenTimesTwoSecondsApartThenRests) {
    Boot(false);
    const int first = services.offlineAppOpenAds()->loadRequests();
    // Past the first two-second wait but short of the second, so exactly one retry fits.
    Seconds(2.5);
    EXPECT_EQ(services.offlineAppOpenAds()->loadRequests(), first + 1);
    // Eleven retries two seconds apart take 22 s, so 40 s outlasts them.
    Seconds(40);
    EXPECT_FALSE(ManagerAds::ins->retryingOpenAds());
    // Unlike the interstitial counter, this one goes back to zero once the retries are used up.
    EXPECT_EQ(ManagerAds::ins->countLoadOpenAds, 0);
    const int rested = services.offlineAppOpenAds()->loadRequests();
    Seconds(20);
    EXPECT_EQ(services.offlineAppOpenAds()->loadRequests(), rested);
}

TEST_F(ManagerAdsTest, OfflineStartWritesTheOfflineIntervals) {
    Boot(false);
    EXPECT_EQ(ManagerAds::ins->timeShowAds, 10.0f);
    EXPECT_EQ(ManagerAds::ins->timeRecallConsent, 120.0f);
}

TEST_F(ManagerAdsTest, ShowAppOpenAdDuringAnInterstitialDoesNothing) {
    Boot(true);
    Seconds(3);
    ManagerAds::ins->ShowInterstitial();
    // Were no interstitial up, the missing messages below would prove nothing.
    ASSERT_TRUE(ManagerAds::ins->isAdsShowing);
    gw::LogCapture log;
    ManagerAds::ins->ShowAppOpenAd();
    // Neither message may appear: the call has to end before it even reports whether an ad is
    // ready.
    EXPECT_FALSE(log.Contains("Showing app open ad."));
    EXPECT_FALSE(log.Contains("App open ad is not ready yet."));
}

}  // namespace
