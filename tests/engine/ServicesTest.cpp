/*
 * Adds Services to an Engine as a module and checks, through its accessors, what reaches the
 * offline services behind it. Settings go in with ServicesOptions when the module is added, engine
 * ticks then carry the delayed answers, and SetFullScreenAdOutcome or Replace changes the
 * behaviour afterwards. The last test passes no options and lets ModuleOrCreate build the module.
 */
#include <gtest/gtest.h>

#include "engine/services/Services.h"

using namespace gw;

namespace {
// Base options with a reachable network and an app key. Without them the module reports itself
// offline, as the last test shows.
ServicesOptions Quiet() {
    ServicesOptions o;
    o.settings.platform.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    o.settings.mediation.appKeyAndroid = "3f9a17be";
    return o;
}
}  // namespace

TEST(Services, AnswersArriveFromTheFrameInRealTimeEvenWhilePaused) {
    Engine e;
    auto& s = e.AddModule<Services>(e, Quiet());
    s.ads().Init(s.settings().mediation.appKeyAndroid);
    s.ads().LoadRewardedVideo();
    e.time().timeScale = 0;  // a paused game still gets its ads
    // 60 frames of 1/60 s make about 1 s, short of the 1.5 s load delay; the 40 frames after them
    // bring it to about 1.67 s. timeScale is 0 throughout, so the delay has to count unscaled
    // time.
    for (int i = 0; i < 60; ++i) e.Tick(1 / 60.f);
    EXPECT_FALSE(s.ads().IsRewardedVideoAvailable());  // 1.5 s by default
    for (int i = 0; i < 40; ++i) e.Tick(1 / 60.f);
    EXPECT_TRUE(s.ads().IsRewardedVideoAvailable());
}

TEST(Services, OneSwitchSetsEveryFullScreenFormat) {
    Engine e;
    auto& s = e.AddModule<Services>(e, Quiet());
    ASSERT_TRUE(s.SetFullScreenAdOutcome(AdOutcome::Closed));
    EXPECT_EQ(s.offlineAds()->behaviour(AdFormat::Rewarded).rewardOrder,
              RewardOrder::CloseWithoutReward);
    ASSERT_TRUE(s.SetFullScreenAdOutcome(AdOutcome::None));
    EXPECT_FALSE(s.offlineAds()->behaviour(AdFormat::Interstitial).fill);
    EXPECT_FALSE(s.offlineAds()->behaviour(AdFormat::Rewarded).fill);
    EXPECT_FALSE(s.offlineAppOpenAds()->behaviour().fill);
    ASSERT_TRUE(s.SetFullScreenAdOutcome(AdOutcome::Fail));
    EXPECT_TRUE(s.offlineAppOpenAds()->behaviour().showFails);
    // Comes after None and Fail on purpose of order: it has to turn fill back on and showFails
    // off, besides setting the reward order.
    ASSERT_TRUE(s.SetFullScreenAdOutcome(AdOutcome::Earned));
    EXPECT_TRUE(s.offlineAds()->behaviour(AdFormat::Rewarded).fill);
    EXPECT_FALSE(s.offlineAds()->behaviour(AdFormat::Rewarded).showFails);
    EXPECT_EQ(s.offlineAds()->behaviour(AdFormat::Rewarded).rewardOrder,
              RewardOrder::RewardBeforeClose);
}

TEST(Services, SettingsReachTheServicesAndTestsCanSwapThem) {
    Engine e;
    ServicesOptions o = Quiet();
    o.settings.platform.runtime = RuntimePlatform::IPhonePlayer;
    o.settings.platform.systemLanguage = SystemLanguage::Vietnamese;
    o.settings.ads.interstitial.fill = false;
    auto& s = e.AddModule<Services>(e, o);
    EXPECT_EQ(s.platform().platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(s.platform().systemLanguage(), SystemLanguage::Vietnamese);
    EXPECT_FALSE(s.offlineAds()->behaviour(AdFormat::Interstitial).fill);
    EXPECT_TRUE(s.localization().HasLanguage("Vietnamese"));

    struct Counting final : Analytics {
        int events = 0;
        void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
        void SetAnalyticsCollectionEnabled(bool) override {}
        void LogEvent(std::string_view) override { ++events; }
        void LogEvent(std::string_view, std::vector<AnalyticsParameter>) override { ++events; }
    };
    auto mine = std::make_unique<Counting>();
    // Ownership moves into the module with Replace, so this raw pointer is what the test reads the
    // count through. It is valid while the module holds the object.
    Counting* view = mine.get();
    s.Replace(std::unique_ptr<Analytics>(std::move(mine)));
    s.analytics().LogEvent("WinGame_1");
    EXPECT_EQ(view->events, 1);
    // Once analytics is replaced there is no offline one to hand out, so the accessor gives null.
    EXPECT_EQ(s.offlineAnalytics(), nullptr);
}

TEST(Services, ModuleOrCreateGivesAnOfflineDeviceThatWritesNothing) {
    Engine e;
    auto& s = e.ModuleOrCreate<Services>();
    EXPECT_FALSE(s.platform().online());
    EXPECT_TRUE(s.dataDir().empty());
    s.analytics().LogEvent("PlayGame_1_0");
    EXPECT_EQ(s.offlineAnalytics()->Count("PlayGame_1_0"), 1);
}
