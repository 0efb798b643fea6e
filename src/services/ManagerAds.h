#pragma once
// The one place through which the game reaches advertising: consent at start-up, the mediation
// SDK (banner, interstitial, rewarded video), the app-open SDK, and the revenue of every paid
// impression reported to attribution and analytics. Created in the boot scene, it lives for the
// whole run and is reached through `ManagerAds::ins`.
//
// Other components only call `ShowInterstitial`, `ShowRewarded`, `ShowAppOpenAd` and
// `ShowBanner`, read `timeShowAds`, and subscribe to `closeOpenAds`.
//
// The manager outlives every scene, but the callbacks it keeps come from scene objects. Each is
// therefore handed over together with the object it belongs to, and is dropped, never called,
// once that object has been destroyed (its scene unloaded): a reward that arrives after its
// scene is gone grants nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AppOpenAds.h"
#include "engine/services/Consent.h"

namespace gw {
class Analytics;
class Attribution;
}  // namespace gw

// A callback bound to the life of a scene object: it runs only while that object exists.
template <class... Args>
class OwnedCallback {
  public:
    OwnedCallback() = default;
    OwnedCallback(const gw::Object& owner, std::function<void(Args...)> fn)
        : owner_(owner.lifeId()), fn_(std::move(fn)) {}

    // Set, and its owner still alive.
    bool live() const { return fn_ && owner_.alive(); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    // Calls it if its owner is alive; returns whether it ran.
    bool operator()(Args... args) const {
        if (!live()) return false;
        fn_(args...);
        return true;
    }
    void reset() {
        fn_ = nullptr;
        owner_ = {};
    }

  private:
    gw::LifeId owner_;
    std::function<void(Args...)> fn_;
};

class ManagerAds : public gw::Behaviour {
    GW_COMPONENT(ManagerAds, gw::Behaviour);

  public:
    static ManagerAds* ins;

    // Editor fields. The keys and the ad unit are settings; the scene builder fills them, and
    // Start takes the settings' for any left empty.
    std::string appKeyAndroid;
    std::string appKeyIOS;
    gw::BannerPosition bannerPosition = gw::BannerPosition::Bottom;
    std::string _adUnitId;

    std::string appKey;
    bool receivedRewardComplete = false;
    bool checkShowFull = false;
    // Interstitial interval in seconds (remote configuration writes it, pacing reads it).
    float timeShowAds = 10;
    bool m_canShowOpenAdWhenShowQC = true;
    bool isAdsShowing = false;
    int countLoadRewardVideo = 0;
    int countLoadInterside = 0;
    int countLoadBanner = 0;
    int countLoadOpenAds = 0;
    // Interval of the consent re-check in seconds (remote configuration writes it).
    float timeRecallConsent = 0;

    // Each advertising format retries after a failure while its counter is at most this.
    static constexpr int kMaxRetries = 10;
    static constexpr const char* kConsentKey = "IABTCF_AddtlConsent";

    ManagerAds();
    ~ManagerAds() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Shows an interstitial if one is ready, else requests one. `callback` (bound to `owner`)
    // runs once when the interstitial closes; it is dropped when none was ready.
    void ShowInterstitial();
    void ShowInterstitial(const gw::Object& owner, std::function<void()> callback);
    // Shows a rewarded video. `callback(true)` when the reward was earned, `callback(false)` when
    // the video closed without one; at most once, and never when no video was available or the
    // show failed. The callback stays stored until the next `ShowRewarded` replaces it, and is
    // dropped once `owner` has been destroyed.
    void ShowRewarded(const gw::Object& owner, std::function<void(bool)> callback);
    void ShowAppOpenAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    void ReLoadAdOpen();
    bool IsAdAvailable() const;
    void CompleteInterstitial();
    void CompleteRewardedVideo(bool canAction);

    // `closeOpenAds`: handlers run each time an app-open ad closes, while `owner` lives. The id
    // is for `RemoveCloseOpenAds`.
    gw::SignalId AddCloseOpenAds(const gw::Object& owner, std::function<void()> handler);
    void RemoveCloseOpenAds(gw::SignalId id);
    std::size_t closeOpenAdsCount() const { return closeOpenAds.size(); }

    // The consent test: the additional-consent string says the player consented.
    bool isCMPConsent();
    // True for a consent string that grants consent: one longer than 3 characters (a string
    // naming vendor 2878 always is), except a refusal in the additional-consent form
    // "<version>~<consented vendors>[~...]" whose consented list is empty ("1~", "2~~dv.1.2"):
    // a refusal is never read as consent, however long the provider writes it.
    static bool ConsentGranted(const std::string& value);
    void ResetConsent();
    void CheckShowConsent();
    void StopCheckShowConsent();
    gw::Sequence CountDownTime();

    // The application went to the background (true) or came back: forwarded to the mediation
    // SDK.
    void OnApplicationPause(bool paused) override;

    bool hasAppOpenAd() const { return appOpenAd != nullptr; }
    bool hasPendingReward() const { return static_cast<bool>(OnCompleteRewardMethod); }
    bool retryingOpenAds() const { return m_corReLoadOpenAds.running(); }
    bool recheckingConsent() const { return m_corCheckShowConsent.running(); }

  private:
    gw::AdMediation& mediation() const;
    gw::AppOpenAds& appOpen() const;
    gw::Consent& consent() const;

    template <class Sig, class Fn>
    void Listen(Sig& signal, Fn&& fn);

    void InitAnalytics();
    void InitSocial();
    void InitCallback();
    void OnHideGame(bool isGameShown);
    void StartConsent();
    void InitLoadAds(bool isConsent);
    void InitializeMediation();
    void InitializeBanner();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitLoadingAds();
    void OnConsentInfoUpdated(const std::optional<gw::ConsentError>& error);
    void OnConsentFormDismissed(const std::optional<gw::ConsentError>& error);
    void PauseAudio(bool pause);

    void InterstitialClosed();
    void InterstitialLoadFailed(const gw::AdError& error);
    void RewardedRewarded();
    void RewardedClosed();
    void RewardedShowFailed(const gw::AdError& error);
    void BannerLoadFailed(const gw::AdError& error);

    void OnAppOpenLoaded(std::unique_ptr<gw::AppOpenAd> ad,
                         std::optional<gw::AppOpenAdError> error);
    void RegisterEventHandlers(gw::AppOpenAd& ad);
    void DestroyAppOpenAd();
    gw::Sequence IELoadOpenAds();
    void OnAppStateChanged(gw::AppState state);

    void ImpressionDataReadyEvent(const gw::ImpressionData& impression);
    void sendMediationRevenueToAttribution(const gw::ImpressionData& impression);
    void sendMediationRevenueToAnalytics(const gw::ImpressionData* impression);
    void SendAppOpenRevenue(const gw::AdValue& value);
    void sendAppOpenRevenueToAttribution(const gw::AdValue& value);
    void sendAppOpenRevenueToAnalytics(const gw::AdValue& value);

    gw::Sequence CheckShowConsentRoutine();

    OwnedCallback<> OnInterstitialClosed;
    OwnedCallback<bool> OnCompleteRewardMethod;
    gw::Signal<> closeOpenAds;
    std::unique_ptr<gw::AppOpenAd> appOpenAd;
    // Ads replaced while their own event was being raised; freed at the next load result.
    std::vector<std::unique_ptr<gw::AppOpenAd>> retiredAds_;
    gw::Sequence m_corReLoadOpenAds;
    gw::Sequence m_corCheckShowConsent;

    // Undo for every SDK event this manager listens to; run when it goes.
    std::vector<std::function<void()>> disconnect_;
    bool ownsInstance_ = false;
};
