/*
 * Drives the ad overlay with offline ads through an engine whose time the tests advance by hand,
 * and checks which presses and keys close an ad. A show call on the mediation reaches the overlay
 * through its Update, so each test loads, runs time, shows, and runs time again before asking the
 * overlay anything. The history list of the mediation then tells whether the player was paid,
 * clicked or closed.
 */
#include "desktop/AdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/Services.h"

namespace gw::desktop {
namespace {

class AdOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services = &engine.ModuleOrCreate<Services>();
        services->platform().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ads = services->offlineAds();
        // An ASSERT ends SetUp here, because the lines below dereference the pointer.
        ASSERT_NE(ads, nullptr);
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
            // The behaviour is copied, changed in one field and written back, so its other
            // settings keep their values.
            AdBehaviour b = ads->behaviour(f);
            b.autoClose = false;  // as the desktop sets it: the player closes the ad
            ads->SetBehaviour(f, b);
        }
        ads->Init("key");
    }
    // Real time passes for the services and the overlay alike.
    void Run(float seconds) {
        // Steps of 0.1 s let the engine and the overlay move in turn, the engine first, so Update
        // sees the mediation's state of the same step.
        for (float t = 0; t < seconds; t += 0.1f) {
            engine.Tick(0.1f);
            overlay.Update(services, 0.1f);
        }
    }
    bool Saw(const std::string& entry) const {
        const auto& h = ads->history();
        return std::find(h.begin(), h.end(), entry) != h.end();
    }

    Engine engine;
    Services* services = nullptr;
    OfflineAdMediation* ads = nullptr;
    AdOverlay overlay;
    const Vec2 screen{1280, 720};
};

TEST_F(AdOverlayTest, RewardedVideoPaysOnlyWhenClosedAfterItsCountdown) {
    ads->LoadRewardedVideo();
    Run(3);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo();
    Run(0.5f);
    ASSERT_TRUE(overlay.active());
    EXPECT_EQ(overlay.showing(), AdFormat::Rewarded);
    const PixelRect close = AdOverlay::CloseButton(screen);
    // The middle of the button, so the press hits whatever its edges are.
    const Vec2 onClose{close.x + close.width / 2, close.y + close.height / 2};

    // Before the countdown the close button does nothing; the press is still the overlay's.
    EXPECT_TRUE(overlay.Press(services, onClose, screen));
    EXPECT_FALSE(overlay.Escape(services));
    Run(0.5f);
    EXPECT_TRUE(ads->showing().has_value());

    // About one second has already run since the show, so a full countdown on top ends past the
    // limit even if the float steps round short.
    Run(AdOverlay::CountdownFor(AdFormat::Rewarded));
    EXPECT_TRUE(overlay.closable());
    EXPECT_TRUE(overlay.Press(services, onClose, screen));
    Run(0.5f);
    EXPECT_FALSE(overlay.active());
    EXPECT_FALSE(ads->showing().has_value());
    EXPECT_TRUE(Saw("rewarded.rewarded"));
    EXPECT_TRUE(Saw("rewarded.closed"));
}

TEST_F(AdOverlayTest, TappingTheCardClicksTheAdOnceAndEscapeClosesIt) {
    ads->LoadInterstitial();
    Run(2);
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    Run(0.2f);
    ASSERT_TRUE(overlay.active());
    // {640, 360} is the middle of the 1280 x 720 screen. The second press comes before any time
    // runs, so the overlay itself must remember the click for the count to stay at 1.
    overlay.Press(services, {640, 360}, screen);
    overlay.Press(services, {640, 360}, screen);
    Run(0.2f);
    EXPECT_EQ(std::count(ads->history().begin(), ads->history().end(), "interstitial.clicked"), 1);
    Run(AdOverlay::CountdownFor(AdFormat::Interstitial));
    EXPECT_TRUE(overlay.Escape(services));
    Run(0.2f);
    EXPECT_FALSE(overlay.active());
    EXPECT_TRUE(Saw("interstitial.closed"));
}

TEST(AdOverlayWithoutServices, StaysDown) {
    AdOverlay overlay;
    overlay.Update(nullptr, 1);
    EXPECT_FALSE(overlay.active());
    // With no services the press is not taken, so it stays free for whatever lies under the
    // overlay.
    EXPECT_FALSE(overlay.Press(nullptr, {1, 1}, {1280, 720}));
}

}  // namespace
}  // namespace gw::desktop
