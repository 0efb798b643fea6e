/*
 * Drives the offline ad mediation on a simulated clock and checks which events it raises and in
 * what order. A test picks a behaviour, lets Fixture build and initialise the service, loads or
 * shows an ad, moves the clock with Run, and compares the names gathered by Listener with an
 * expected list. Answers to load and show calls arrive only as the clock moves, so event checks
 * come after a Run, while queries such as IsRewardedVideoAvailable can change at once. Tests that
 * need a service before Init, or a device without a network, build the clock, service and listener
 * by hand.
 */
#include <gtest/gtest.h>

#include "engine/services/offline/OfflineAdMediation.h"

using namespace gw;

namespace {

// Records every event by name, as the ad manager sees them.
struct Listener {
    // Interstitial and rewarded handlers push the same names for "opened", "clicked", "closed" and
    // "showFailed", so this list gives the order of events but not their format. A test that shows
    // both formats could not tell them apart here.
    std::vector<std::string> events;
    std::vector<ImpressionData> impressions;
    // The connected handlers keep this object's address, so a Listener must stay where it was
    // constructed and must not be copied or moved while the service can still raise events.
    explicit Listener(AdMediation& m) {
        auto add = [this](const char* name) {
            // The variadic generic lambda fits signals of any signature and drops their arguments.
            // The name pointer is stored as it is, which works because the callers pass string
            // literals.
            return [this, name](auto&&...) { events.push_back(name); };
        };
        m.interstitialReady.Connect(add("ready"));
        m.interstitialLoadFailed.Connect(add("loadFailed"));
        m.interstitialOpened.Connect(add("opened"));
        m.interstitialShowSucceeded.Connect(add("showSucceeded"));
        m.interstitialClicked.Connect(add("clicked"));
        m.interstitialShowFailed.Connect(add("showFailed"));
        m.interstitialClosed.Connect(add("closed"));
        m.rewardedAvailable.Connect(add("available"));
        m.rewardedUnavailable.Connect(add("unavailable"));
        m.rewardedOpened.Connect(add("opened"));
        m.rewardedRewarded.Connect(add("rewarded"));
        m.rewardedClosed.Connect(add("closed"));
        m.rewardedShowFailed.Connect(add("showFailed"));
        m.rewardedClicked.Connect(add("clicked"));
        m.bannerLoaded.Connect(add("bannerLoaded"));
        m.bannerLoadFailed.Connect(add("bannerLoadFailed"));
        m.impressionDataReady.Connect([this](const ImpressionData& d) {
            events.push_back("impression");
            impressions.push_back(d);
        });
    }
};

// Members are constructed in declaration order and each needs the one before it: ads takes the
// clock, seen connects to ads. Init comes last, when the listener is already connected, so nothing
// it triggers can be missed.
struct Fixture {
    ServiceScheduler clock;
    OfflineAdMediation ads;
    Listener seen;
    explicit Fixture(MediationBehaviour b = {}) : ads(clock, b), seen(ads) { ads.Init("3f9a17be"); }
    // Advances in 0.05 s steps, like frames, rather than in one jump. The sum of steps is a
    // rounded double, so a run can last one step longer than asked; checks around a deadline
    // therefore keep a margin of about 0.1 s.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) clock.Advance(0.05);
    }
};

}  // namespace

TEST(OfflineAdMediation, InterstitialLoadsAfterItsDelayThenShowsAndCloses) {
    MediationBehaviour b;
    b.interstitial.loadDelaySeconds = 1.0f;
    b.interstitial.displaySeconds = 2.0f;
    b.interstitial.revenue = 0.004;
    Fixture f(b);
    f.ads.LoadInterstitial();
    // The 1 s load delay is probed from both sides: after about 0.9 s the ad must not be there,
    // after about 1.1 s it must.
    f.Run(0.9);
    EXPECT_FALSE(f.ads.IsInterstitialReady());
    f.Run(0.2);
    ASSERT_TRUE(f.ads.IsInterstitialReady());
    f.ads.ShowInterstitial();
    EXPECT_TRUE(f.seen.events.back() == "ready");  // nothing inside the call
    // With a 2 s display the ad is still up after 1 s and has closed by itself after 2.5 s.
    f.Run(1.0);
    EXPECT_EQ(f.ads.showing(), AdFormat::Interstitial);
    f.Run(1.5);
    EXPECT_EQ(f.seen.events, (std::vector<std::string>{"ready", "opened", "showSucceeded",
                                                       "impression", "closed"}));
    EXPECT_FALSE(f.ads.IsInterstitialReady());  // spent
    ASSERT_EQ(f.seen.impressions.size(), 1u);
    const ImpressionData& d = f.seen.impressions[0];
    EXPECT_EQ(d.adUnit, "interstitial");
    EXPECT_FALSE(d.adNetwork.empty());
    EXPECT_FALSE(d.placement.empty());
    EXPECT_FALSE(d.instanceName.empty());
    // A missing revenue turns into -1, which fails the comparison instead of reading an empty
    // optional.
    EXPECT_DOUBLE_EQ(d.revenue.value_or(-1), 0.004);
}

TEST(OfflineAdMediation, NoFillAndShowWithoutAnAdReportFailures) {
    MediationBehaviour b;
    b.interstitial.fill = false;
    Fixture f(b);
    f.ads.LoadInterstitial();
    f.Run(2);
    // The load has already failed, so there is nothing to show. The show reports its own failure,
    // without an "opened" before it.
    f.ads.ShowInterstitial();
    f.Run(0.1);
    EXPECT_EQ(f.seen.events, (std::vector<std::string>{"loadFailed", "showFailed"}));
}

TEST(OfflineAdMediation, ShowFailureSpendsTheAd) {
    MediationBehaviour b;
    // The load still succeeds with this flag; only the show fails. The ad is used up all the same,
    // so the game has to load another before it can try again.
    b.rewarded.showFails = true;
    Fixture f(b);
    f.ads.LoadRewardedVideo();
    f.Run(2);
    f.ads.ShowRewardedVideo();
    f.Run(5);
    EXPECT_EQ(f.seen.events, (std::vector<std::string>{"available", "showFailed"}));
    EXPECT_FALSE(f.ads.IsRewardedVideoAvailable());
    EXPECT_FALSE(f.ads.showing());
}

TEST(OfflineAdMediation, RewardedVideoEndsInTheChosenOrder) {
    struct Case {
        RewardOrder order;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {RewardOrder::RewardBeforeClose, {"rewarded", "closed"}},
        {RewardOrder::CloseBeforeReward, {"closed", "rewarded"}},
        {RewardOrder::CloseWithoutReward, {"closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.order));
        MediationBehaviour b;
        b.rewarded.rewardOrder = c.order;
        // The click puts one more event between the impression and the ending, which shows that
        // the reward order changes only the tail. For CloseBeforeReward the full list is
        // available, opened, impression, clicked, closed, rewarded.
        b.rewarded.clickOnShow = true;
        Fixture f(b);
        f.ads.LoadRewardedVideo();
        f.Run(2);
        f.ads.ShowRewardedVideo();
        f.Run(5);
        std::vector<std::string> want{"available", "opened", "impression", "clicked"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(f.seen.events, want);
    }
}

TEST(OfflineAdMediation, AdWithoutAutoCloseStaysUntilClosedByThePlayer) {
    MediationBehaviour b;
    b.rewarded.autoClose = false;
    Fixture f(b);
    f.ads.LoadRewardedVideo();
    f.Run(2);
    f.ads.ShowRewardedVideo();
    // Thirty seconds is far longer than the other tests need for a video to end, so an ad still
    // showing here is one that no timer closes.
    f.Run(30);
    EXPECT_EQ(f.ads.showing(), AdFormat::Rewarded);
    EXPECT_TRUE(f.ads.CloseShowingAd());
    // The clock has not moved since CloseShowingAd, so "closed" is raised inside that call, unlike
    // the events of a show. The second call finds no ad on screen and returns false.
    EXPECT_EQ(f.seen.events.back(), "closed");
    EXPECT_FALSE(f.ads.CloseShowingAd());
}

TEST(OfflineAdMediation, LoadsBeforeInitFail) {
    // Fixture calls Init in its constructor, so this test assembles the parts itself and leaves
    // Init out. Each of the three requests still gets its own failure event, in the order of the
    // calls.
    ServiceScheduler clock;
    OfflineAdMediation ads(clock, {});
    Listener seen(ads);
    ads.LoadInterstitial();
    ads.LoadRewardedVideo();
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    clock.Advance(3);
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"loadFailed", "unavailable", "bannerLoadFailed"}));
}

TEST(OfflineAdMediation, SwitchingToNoFillDropsTheHeldVideo) {
    Fixture f;
    f.ads.LoadRewardedVideo();
    f.Run(2);
    ASSERT_TRUE(f.ads.IsRewardedVideoAvailable());
    // The held video is gone as soon as the outcome changes, but its "unavailable" event waits for
    // the clock, hence the short run before the event is checked.
    f.ads.SetOutcome(AdFormat::Rewarded, AdOutcome::None);
    EXPECT_FALSE(f.ads.IsRewardedVideoAvailable());
    f.Run(0.1);
    EXPECT_EQ(f.seen.events.back(), "unavailable");
    // The outcome also governs later requests: a fresh load, given more than enough time, brings
    // no video.
    f.ads.LoadRewardedVideo();
    f.Run(3);
    EXPECT_FALSE(f.ads.IsRewardedVideoAvailable());
}

TEST(OfflineAdMediation, FillingAgainLoadsWhatTheGameAskedForAndDoesNotHold) {
    // How the format lost its ad (or never had one), then a behaviour that fills again: how
    // long until the ad can be shown (-1: not at all, the game never asked for one).
    enum class Before { UnfilledRequest, HeldAdDropped, ShowFailed, NeverAsked };
    struct Case {
        const char* name;
        AdFormat format;
        Before before;
        float newDelay;
        double readyAfter;
    };
    const Case cases[] = {
        {"video unfilled, fills at once", AdFormat::Rewarded, Before::UnfilledRequest, 0, 0},
        {"video unfilled, fills in 1 s", AdFormat::Rewarded, Before::UnfilledRequest, 1, 1},
        {"held video dropped", AdFormat::Rewarded, Before::HeldAdDropped, 0, 0},
        {"video spent by a failed show", AdFormat::Rewarded, Before::ShowFailed, 0, 0},
        {"video never asked for", AdFormat::Rewarded, Before::NeverAsked, 0, -1},
        {"interstitial unfilled", AdFormat::Interstitial, Before::UnfilledRequest, 0, 0},
        {"interstitial dropped", AdFormat::Interstitial, Before::HeldAdDropped, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto ready = [&] {
            return c.format == AdFormat::Rewarded ? f.ads.IsRewardedVideoAvailable()
                                                  : f.ads.IsInterstitialReady();
        };
        auto request = [&] {
            if (c.format == AdFormat::Rewarded)
                f.ads.LoadRewardedVideo();
            else
                f.ads.LoadInterstitial();
        };
        // Taken before SetOutcome alters anything, so this copy still describes a format that
        // fills. Setting it again further down is what ends the no-fill or failing state.
        AdBehaviour b = f.ads.behaviour(c.format);
        switch (c.before) {
            case Before::UnfilledRequest:
                f.ads.SetOutcome(c.format, AdOutcome::None);
                request();
                break;
            case Before::HeldAdDropped:
                request();
                f.Run(2);
                f.ads.SetOutcome(c.format, AdOutcome::None);
                break;
            case Before::ShowFailed:
                f.ads.SetOutcome(c.format, AdOutcome::Fail);
                request();
                f.Run(2);
                // Calls the rewarded show directly because the table pairs ShowFailed only with
                // the rewarded format. An interstitial row would need its own show call here.
                f.ads.ShowRewardedVideo();
                break;
            case Before::NeverAsked:
                f.ads.SetOutcome(c.format, AdOutcome::None);
                break;
        }
        // Lets the pending failure or drop events go out first, so that the last event checked
        // below can only come from the new behaviour.
        f.Run(2);
        ASSERT_FALSE(ready());
        const int requests = f.ads.loadRequests(c.format);
        b.loadDelaySeconds = c.newDelay;
        f.ads.SetBehaviour(c.format, b);
        EXPECT_EQ(f.ads.loadRequests(c.format), requests);  // the SDK's own load, not the game's
        if (c.readyAfter < 0) {
            // Without an earlier request there is nothing to make up for: a behaviour that fills
            // again must not load an ad by itself, even after 3 s.
            f.Run(3);
            EXPECT_FALSE(ready());
            continue;
        }
        // A delayed fill is checked on both sides of its deadline; for 1 s that is not ready after
        // 0.9 s and ready after 1.1 s. With a delay of 0 this block is skipped, so the ad must be
        // ready straight after SetBehaviour, before the clock moves.
        if (c.readyAfter > 0) {
            f.Run(c.readyAfter - 0.1);
            EXPECT_FALSE(ready());
            f.Run(0.2);
        }
        EXPECT_TRUE(ready());
        const std::string event = c.format == AdFormat::Rewarded ? "available" : "ready";
        // The ad can be ready before its event has been raised, so the event gets two more steps
        // to arrive.
        f.Run(0.1);
        EXPECT_EQ(f.seen.events.back(), event);
    }
}

TEST(OfflineAdMediation, FillingAgainKeepsTheAdItHolds) {
    Fixture f;
    f.ads.LoadRewardedVideo();
    f.Run(2);
    ASSERT_TRUE(f.ads.IsRewardedVideoAvailable());
    const std::size_t events = f.seen.events.size();
    // Closed is an outcome that still fills, so in contrast to None it leaves the held video
    // alone.
    f.ads.SetOutcome(AdFormat::Rewarded, AdOutcome::Closed);
    f.Run(1);
    EXPECT_TRUE(f.ads.IsRewardedVideoAvailable());
    EXPECT_EQ(f.seen.events.size(), events);  // no second load, no second event
}

TEST(OfflineAdMediation, OfflineDeviceGetsNoFill) {
    ServiceScheduler clock;
    bool online = false;
    // The connectivity callback reads the local variable by reference, so changing the variable
    // changes what the service sees at its next load. The failed load is not repeated here; the
    // test asks again once online.
    OfflineAdMediation ads(clock, {}, [&] { return online; });
    Listener seen(ads);
    ads.Init("3f9a17be");
    ads.LoadInterstitial();
    clock.RunUntilIdle();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"loadFailed"}));
    online = true;
    ads.LoadInterstitial();
    clock.RunUntilIdle();
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST(OfflineAdMediation, BannerPaysWhenDisplayedAfterLoading) {
    Fixture f;
    f.ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    // Hiding the banner while it loads does not cancel the load. The banner arrives and is held,
    // but nothing is displayed, so no impression is raised yet.
    f.ads.HideBanner();
    f.Run(1);
    EXPECT_TRUE(f.ads.hasBanner());
    EXPECT_EQ(f.seen.events, (std::vector<std::string>{"bannerLoaded"}));
    f.ads.DisplayBanner();
    f.Run(0.1);
    EXPECT_EQ(f.seen.events, (std::vector<std::string>{"bannerLoaded", "impression"}));
    f.ads.HideBanner();
    f.ads.DisplayBanner();  // the same banner does not pay twice
    f.Run(0.1);
    // Still two events, the load and one impression: the impression belongs to the loaded banner,
    // not to each display of it.
    EXPECT_EQ(f.seen.events.size(), 2u);
    EXPECT_EQ(f.ads.bannerPosition(), BannerPosition::Bottom);
}
