#pragma once
// Mediation without a network: house ads that load after a delay and then fill or not, show or
// fail to show, get clicked, pay an impression, and reward and close in the order the behaviour
// says. Every answer comes through the `ServiceScheduler`, never inside the call.
//
// Tests and the headless runner choose outcomes with `SetBehaviour` / `SetOutcome`; the desktop
// overlay reads `showing()` and ends an ad that does not close by itself with `CloseShowingAd`.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdBehaviour.h"
#include "engine/services/AdMediation.h"
#include "engine/services/ServiceScheduler.h"

namespace gw {

struct MediationBehaviour {
    AdBehaviour banner{.fill = true, .loadDelaySeconds = 0.5f, .revenue = 0.0004};
    AdBehaviour interstitial{.fill = true, .loadDelaySeconds = 1.0f, .revenue = 0.004};
    AdBehaviour rewarded{.fill = true, .loadDelaySeconds = 1.5f, .revenue = 0.012};
};

class OfflineAdMediation final : public AdMediation {
  public:
    // `online` says whether the device has a network; without one every request goes unfilled.
    // Empty means always online.
    OfflineAdMediation(ServiceScheduler& scheduler, MediationBehaviour behaviour,
                       std::function<bool()> online = {});
    ~OfflineAdMediation() override;

    std::string_view platformName() const override { return "gloamwick_mediation"; }
    std::string_view sdkVersion() const override { return "1.0.0-offline"; }

    void SetClientSideCallbacks(bool on) override { clientSideCallbacks_ = on; }
    void ValidateIntegration() override;
    void Init(std::string_view appKey) override;
    void SetNetworkStateTracking(bool on) override { networkStateTracking_ = on; }
    void SetConsent(bool consent) override { consent_ = consent; }
    void OnApplicationPause(bool paused) override { paused_ = paused; }

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;

    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;

    // Outcome control. Banner, Interstitial and Rewarded only (AppOpen is another SDK); a
    // behaviour that no longer fills drops the ad already held, as an expired ad would. One that
    // fills again loads an interstitial or video the game has asked for before and does not
    // hold: at once (ready on return) when it loads without delay, else after its delay.
    void SetBehaviour(AdFormat format, const AdBehaviour& behaviour);
    void SetOutcome(AdFormat format, AdOutcome outcome);
    const AdBehaviour& behaviour(AdFormat format) const;

    // The full-screen ad on screen, if any (the desktop draws an overlay for it).
    std::optional<AdFormat> showing() const { return showing_; }
    // Ends the ad on screen as the player's close button would: a rewarded video pays its reward
    // first when its behaviour says so. Returns false when nothing is showing.
    bool CloseShowingAd();
    // The player taps the ad on screen.
    bool ClickShowingAd();

    // What happened, one entry per raised event ("interstitial.ready", "rewarded.closed",
    // "impression.banner" ...), oldest first.
    const std::vector<std::string>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }
    int loadRequests(AdFormat format) const;
    // Interstitials or rewarded videos that came on screen (opened).
    int shows(AdFormat format) const;
    const std::string& appKey() const { return appKey_; }
    bool initialised() const { return initialised_; }
    std::optional<bool> consent() const { return consent_; }
    bool paused() const { return paused_; }
    bool bannerVisible() const { return bannerVisible_; }
    bool hasBanner() const { return banner_.state == State::Ready; }
    std::optional<BannerPosition> bannerPosition() const { return bannerPosition_; }

  private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Slot {
        AdBehaviour behaviour;
        State state = State::Idle;
        ServiceTaskId pending = 0;
        int loads = 0;
        bool paid = false;  // banner: the current load has paid its impression
        int shows = 0;      // full-screen ads of this slot that opened
    };

    Slot& slot(AdFormat format);
    const Slot& slot(AdFormat format) const;
    AdInfo InfoFor(AdFormat format) const;
    void Record(std::string entry);
    bool Online() const { return !online_ || online_(); }
    ServiceTaskId Post(double delay, std::function<void()> fn);

    void RequestFullScreen(AdFormat format);
    void FinishLoad(AdFormat format);
    void Refill(AdFormat format);
    void ShowFullScreen(AdFormat format);
    void BeginShow(AdFormat format);
    void PayImpression(AdFormat format);
    void Click(AdFormat format);
    void EndShow(AdFormat format);

    ServiceScheduler& scheduler_;
    std::function<bool()> online_;
    Slot banner_, interstitial_, rewarded_;
    std::optional<AdFormat> showing_;
    ServiceTaskId autoClose_ = 0;
    bool clickedThisShow_ = false;
    std::vector<std::string> history_;
    // Posted answers hold a weak view of this, so none runs after the SDK is gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();

    std::string appKey_;
    bool initialised_ = false;
    bool clientSideCallbacks_ = false;
    bool networkStateTracking_ = false;
    std::optional<bool> consent_;
    bool paused_ = false;
    bool bannerVisible_ = false;
    std::optional<BannerPosition> bannerPosition_;
};

}  // namespace gw
