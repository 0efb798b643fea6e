/*
 * Exercises the offline app open ads from load to close on a simulated clock. Load delivers either
 * an ad or an error into a Loaded record; Watch then connects to the ad's signals, and Show starts
 * a sequence that plays out as the clock advances. Connecting before Show matters, since an event
 * raised earlier would not reach the log. An ad is good for one show, and destroying it ends its
 * events.
 */
#include <gtest/gtest.h>

#include "engine/services/offline/OfflineAppOpenAds.h"

using namespace gw;

namespace {
constexpr const char* kUnit = "pub-7204815539260318/4183920576";

// The answered flag separates "no answer yet" from an answer, since both leave ad empty until a
// successful load.
struct Loaded {
    std::unique_ptr<AppOpenAd> ad;
    std::optional<AppOpenAdError> error;
    bool answered = false;
};

// The callback writes to out by reference and runs later, when the clock moves, so out must
// outlive the pending load.
void Load(OfflineAppOpenAds& sdk, std::string_view unit, Loaded& out) {
    sdk.Load(unit, AdRequest{}, [&out](std::unique_ptr<AppOpenAd> ad, auto error) {
        out.answered = true;
        out.ad = std::move(ad);
        out.error = error;
    });
}

// The handlers write into the caller's log and paid by reference, so both must exist for as long
// as the ad can raise events.
std::vector<std::string> Watch(AppOpenAd& ad, std::vector<std::string>& log, AdValue& paid) {
    ad.onAdFullScreenContentOpened.Connect([&] { log.push_back("opened"); });
    ad.onAdImpressionRecorded.Connect([&] { log.push_back("impression"); });
    ad.onAdPaid.Connect([&](const AdValue& v) {
        log.push_back("paid");
        paid = v;
    });
    ad.onAdClicked.Connect([&] { log.push_back("clicked"); });
    ad.onAdFullScreenContentClosed.Connect([&] { log.push_back("closed"); });
    ad.onAdFullScreenContentFailed.Connect([&](const AppOpenAdError&) { log.push_back("failed"); });
    return log;
}
}  // namespace

TEST(OfflineAppOpenAds, LoadedAdOpensPaysAndCloses) {
    ServiceScheduler clock;
    OfflineAppOpenAds sdk(clock, AdBehaviour{.loadDelaySeconds = 1.0f,
                                             .clickOnShow = true,
                                             .displaySeconds = 2.0f,
                                             .revenue = 0.0035});
    Loaded l;
    Load(sdk, kUnit, l);
    // Half a second is short of the 1 s load delay; the next step brings the total to 1.1 s.
    clock.Advance(0.5);
    EXPECT_FALSE(l.answered);
    clock.Advance(0.6);
    ASSERT_TRUE(l.ad);
    EXPECT_FALSE(l.error);
    EXPECT_TRUE(l.ad->CanShowAd());
    EXPECT_NE(l.ad->ResponseInfo().find(kUnit), std::string::npos);

    std::vector<std::string> log;
    AdValue paid;
    Watch(*l.ad, log, paid);
    l.ad->Show();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(l.ad->CanShowAd());  // one show per ad
    clock.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));
    // Revenue is configured in whole currency units and paid in millionths: 0.0035 * 1,000,000 =
    // 3500.
    EXPECT_EQ(paid.valueMicros, 3500);
    EXPECT_EQ(paid.currencyCode, "USD");
}

TEST(OfflineAppOpenAds, LoadFailures) {
    struct Case {
        const char* name;
        std::string unit;
        bool fill;
        int code;
    };
    // The two malformed units have fill switched on, so their error can only come from the check
    // of the unit itself. It carries code 1, distinct from code 3 for a valid unit without an ad.
    const Case cases[] = {
        {"no fill", kUnit, false, 3},
        {"malformed unit", "pub-123/456", true, 1},
        {"shell text as unit", "$(reboot)", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceScheduler clock;
        OfflineAppOpenAds sdk(clock, AdBehaviour{.fill = c.fill});
        Loaded l;
        Load(sdk, c.unit, l);
        clock.RunUntilIdle();
        ASSERT_TRUE(l.answered);
        EXPECT_FALSE(l.ad);
        ASSERT_TRUE(l.error);
        EXPECT_EQ(l.error->code, c.code);
    }
}

TEST(OfflineAppOpenAds, ShowFailureAndReuseReportFailedToOpen) {
    ServiceScheduler clock;
    // Loading is not affected by showFails, so the test gets a real ad whose first show fails. The
    // second show fails because the ad is used, and it is reported through the same signal instead
    // of being ignored.
    OfflineAppOpenAds sdk(clock, AdBehaviour{.showFails = true});
    Loaded l;
    Load(sdk, kUnit, l);
    clock.RunUntilIdle();
    ASSERT_TRUE(l.ad);
    std::vector<std::string> log;
    AdValue paid;
    Watch(*l.ad, log, paid);
    l.ad->Show();
    clock.RunUntilIdle();
    l.ad->Show();  // already used
    clock.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"failed", "failed"}));
}

TEST(OfflineAppOpenAds, DestroyedAdRaisesNothingMore) {
    ServiceScheduler clock;
    OfflineAppOpenAds sdk(clock, AdBehaviour{.displaySeconds = 1.0f});
    Loaded l;
    Load(sdk, kUnit, l);
    clock.RunUntilIdle();
    ASSERT_TRUE(l.ad);
    std::vector<std::string> log;
    AdValue paid;
    Watch(*l.ad, log, paid);
    l.ad->Show();
    // Enough time for the opening events but not for the 1 s display to end, so the close is still
    // pending when the ad is destroyed.
    clock.Advance(0.1);
    EXPECT_TRUE(sdk.showing());
    l.ad.reset();  // the game forgets the ad while it is on screen
    // The service notices the destruction at once, without a clock step, so it does not keep
    // reporting an ad that no longer exists.
    EXPECT_FALSE(sdk.showing());
    clock.RunUntilIdle();
    // The pending "closed" never arrives, although the clock runs until nothing is left to do.
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "paid"}));
}

TEST(OfflineAppOpenAds, AppStateChangesArriveOnTheNextFrame) {
    ServiceScheduler clock;
    OfflineAppOpenAds sdk(clock, {});
    std::vector<AppState> seen;
    sdk.appStateChanged.Connect([&](AppState s) { seen.push_back(s); });
    bool initialised = false;
    sdk.Initialize([&] { initialised = true; });
    // Two changes within one frame are both delivered, in order; the later one does not replace
    // the earlier.
    sdk.NotifyAppState(AppState::Background);
    sdk.NotifyAppState(AppState::Foreground);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(initialised);
    // Advancing by zero runs what is already due, so these answers wait for the next frame and not
    // for any length of time.
    clock.Advance(0);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}
