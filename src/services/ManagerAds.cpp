/*
 * Runs the advertising of the game from one instance that outlives scene changes: banner,
 * interstitial, rewarded and app-open ads, the consent they depend on and the reporting of their
 * revenue. Awake claims the instance, then Start fills in the keys and enters the consent flow,
 * which connects the SDK listeners, requests ads and requests them again once the answer is known.
 * Show calls store the caller's callback with its owner, and the SDK's later events run it. The
 * isAdsShowing flag keeps an app-open ad from covering another ad. OnDestroy undoes the
 * connections.
 */
#include "services/ManagerAds.h"

#include <charconv>
#include <system_error>

#include <fmt/format.h>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/PlayerPrefsNative.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Social.h"
#include "services/AnalyticsSet.h"
#include "services/GameServices.h"

using gw::Log;
using gw::LogLevel;

// Set by the first manager's Awake. OnDestroy and the destructor clear it only when it points at
// the object going away, so removing a duplicate leaves the first one reachable.
ManagerAds* ManagerAds::ins = nullptr;

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Wraps a handler so that it does nothing once `self` has been destroyed: the SDKs answer later
// and may outlive the manager.
template <class Fn>
auto Guarded(const gw::Object& self, Fn fn) {
    // Holds the life id and not a reference to self, so the test does not touch a destroyed
    // object. Arguments are forwarded as they come, which lets the move-only unique_ptr of a
    // loaded app-open ad through.
    return [life = self.lifeId(), fn = std::move(fn)](auto&&... args) {
        if (life.alive()) fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

ManagerAds::ManagerAds() = default;

ManagerAds::~ManagerAds() {
    if (ins == this) ins = nullptr;
}

gw::AdMediation& ManagerAds::mediation() const {
    return ServicesOf(engine()).ads();
}
gw::AppOpenAds& ManagerAds::appOpen() const {
    return ServicesOf(engine()).appOpenAds();
}
gw::Consent& ManagerAds::consent() const {
    return ServicesOf(engine()).consent();
}

// Connects fn and files the matching disconnect, which OnDestroy runs. The signal is captured by
// reference, so it has to live at least as long as the manager's entry for it.
template <class Sig, class Fn>
void ManagerAds::Listen(Sig& signal, Fn&& fn) {
    const gw::SignalId id = signal.Connect(std::forward<Fn>(fn));
    disconnect_.push_back([&signal, id] { signal.Disconnect(id); });
}

// Creation ---------------------------------------------------------------------------------

void ManagerAds::Awake() {
    if (ins && ins != this) {
        // The boot scene made a second manager (it was loaded again): the first one keeps the
        // SDKs; this one goes before it starts anything.
        Log::Warning("ManagerAds: an ad manager exists already; removing the new one");
        engine().Destroy(&gameObject());
        return;
    }
    ins = this;
    // OnEnable, Start and OnApplicationPause test this flag, so a refused duplicate stays idle
    // even if they still run on it.
    ownsInstance_ = true;
    engine().scenes().DontDestroyOnLoad(gameObject());
    appOpen().SetIOSAppPauseOnBackground(true);
    // The handlers of these events reload ads, bring the banner back and call game code through
    // closeOpenAds. This class uses no locks, so they have to run on the main thread.
    appOpen().SetRaiseAdEventsOnMainThread(true);
}

void ManagerAds::OnEnable() {
    if (!ownsInstance_) return;
    InitAnalytics();
    InitSocial();
}

void ManagerAds::Start() {
    if (!ownsInstance_) return;
    // A manager placed without its keys takes the game's (the settings').
    const gw::Settings& settings = ServicesOf(engine()).settings();
    if (appKeyAndroid.empty()) appKeyAndroid = settings.mediation.appKeyAndroid;
    if (appKeyIOS.empty()) appKeyIOS = settings.mediation.appKeyIOS;
    appKey = appKeyAndroid;
    // InitializeMediation, reached from here, passes appKey to the SDK, so the key has to be set
    // first.
    StartConsent();
}

void ManagerAds::OnDestroy() {
    // Services can outlive the manager and several listeners capture a bare this, so the
    // connections are undone before anything else is torn down. For a refused duplicate the list
    // is empty and there is no ad to destroy.
    for (auto& undo : disconnect_) undo();
    disconnect_.clear();
    DestroyAppOpenAd();
    closeOpenAds.DisconnectAll();
    if (ins == this) ins = nullptr;
}

void ManagerAds::InitAnalytics() {
    gw::Analytics& analytics = ServicesOf(engine()).analytics();
    // May finish on a worker thread with a real service: it only switches collection on and logs.
    analytics.CheckAndFixDependencies([&analytics](gw::DependencyStatus status) {
        analytics.SetAnalyticsCollectionEnabled(true);
        if (status != gw::DependencyStatus::Available)
            Log::Error("Could not resolve all analytics dependencies: {}", gw::ToString(status));
    });
}

void ManagerAds::InitSocial() {
    gw::Social& social = ServicesOf(engine()).social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init(Guarded(*this, [this] { InitCallback(); }),
                Guarded(*this, [this](bool shown) { OnHideGame(shown); }));
}

void ManagerAds::InitCallback() {
    gw::Social& social = ServicesOf(engine()).social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        Log::Info("Failed to initialise the social SDK");
}

void ManagerAds::OnHideGame(bool isGameShown) {
    engine().time().timeScale = isGameShown ? 1.0f : 0.0f;
}

// Consent ----------------------------------------------------------------------------------

bool ManagerAds::ConsentGranted(const std::string& value) {
    if (value.size() <= 3) return false;
    const std::size_t tilde = value.find('~');
    // Versioned means one or more digits directly before the first tilde: in "2~43.46~dv.1" the
    // first non-digit is at index 1, which is also the tilde's. A string of another shape, if
    // longer than three characters, skips this branch and counts as granted.
    const bool versioned =
        tilde != std::string::npos && tilde > 0 && value.find_first_not_of("0123456789") == tilde;
    if (versioned) {
        const std::size_t end = value.find('~', tilde + 1);
        // Length of the part between the first two tildes, or up to the end if there is one tilde.
        // "2~43.46~dv.1" gives 7 - 2 = 5 and is granted; "2~~dv.1" gives 2 - 2 = 0 and is not.
        const std::size_t consented = (end == std::string::npos ? value.size() : end) - (tilde + 1);
        return consented > 0;
    }
    return true;
}

// Reads the stored consent string afresh at each call, so a form answered in between can change
// the result. Platforms other than Android and iPhone count as consenting, which takes
// StartConsent straight to loading and ends the re-check loop after its first wait.
bool ManagerAds::isCMPConsent() {
    std::string value;
    switch (ServicesOf(engine()).platform().platform()) {
        case gw::RuntimePlatform::Android:
            value = QV::Utils::PlayerPrefsNative::GetString(engine(), kConsentKey, "");
            break;
        case gw::RuntimePlatform::IPhonePlayer:
            value = engine().prefs().GetString(kConsentKey, "");
            break;
        default:
            return true;
    }
    Log::Routine(LogLevel::Error, "CMPString: {}", value);
    return ConsentGranted(value);
}

void ManagerAds::StartConsent() {
    Log::Routine(LogLevel::Error, "CMP: START :isCMPConsent: {}", TrueFalse(isCMPConsent()));
    // Listeners and first requests are set up on both paths with consent off; the flag can be
    // raised afterwards, here for a stored grant or later in the consent handlers.
    InitLoadAds(false);
    if (isCMPConsent()) {
        mediation().SetConsent(true);
        InitLoadingAds();
    } else {
        ResetConsent();
    }
}

void ManagerAds::ResetConsent() {
    consent().Reset();
    consent().Update(gw::ConsentRequestParameters{.tagForUnderAgeOfConsent = false},
                     Guarded(*this, [this](const std::optional<gw::ConsentError>& error) {
                         OnConsentInfoUpdated(error);
                     }));
}

void ManagerAds::OnConsentInfoUpdated(const std::optional<gw::ConsentError>& error) {
    if (error) {
        mediation().SetConsent(true);
        InitLoadingAds();
        Log::Routine(LogLevel::Error, "Consent information update failed: {}", error->message);
        return;
    }
    // The form covers the game: it waits, silent, until the player has answered.
    PauseAudio(true);
    engine().time().timeScale = 0;
    consent().LoadAndShowConsentFormIfRequired(
        Guarded(*this, [this](const std::optional<gw::ConsentError>& formError) {
            OnConsentFormDismissed(formError);
        }));
}

// Both exits put the time scale back to 1 and resume the sound that OnConsentInfoUpdated stopped.
// A new exit has to do the same, or the game stays frozen and silent.
void ManagerAds::OnConsentFormDismissed(const std::optional<gw::ConsentError>& error) {
    if (error) {
        engine().time().timeScale = 1;
        PauseAudio(false);
        mediation().SetConsent(true);
        InitLoadingAds();
        Log::Routine(LogLevel::Error, "Consent form failed: {}", error->message);
        return;
    }
    if (consent().CanRequestAds()) {
        Log::Routine(LogLevel::Error, "CMP: START 03 : {}", TrueFalse(isCMPConsent()));
        mediation().SetConsent(isCMPConsent());
    } else {
        mediation().SetConsent(false);
    }
    // Follows the SetConsent calls, so that the new requests go out under the player's answer.
    InitLoadingAds();
    engine().time().timeScale = 1;
    PauseAudio(false);
}

void ManagerAds::PauseAudio(bool pause) {
    if (!AudioManagers::Ins) return;
    if (pause)
        AudioManagers::Ins->PauseSound();
    else
        AudioManagers::Ins->ContinueSound();
}

void ManagerAds::CheckShowConsent() {
    // An earlier loop is stopped first, so repeated calls leave at most one running.
    StopCheckShowConsent();
    if (!(timeRecallConsent > 0)) {
        // Without a positive interval the re-check would reset the consent every frame.
        Log::Warning("ManagerAds: consent re-check interval {} is not positive; not re-checking",
                     timeRecallConsent);
        return;
    }
    m_corCheckShowConsent = StartSequence(CheckShowConsentRoutine());
}

void ManagerAds::StopCheckShowConsent() {
    if (m_corCheckShowConsent.valid()) StopSequence(m_corCheckShowConsent);
    m_corCheckShowConsent = {};
}

gw::Sequence ManagerAds::CheckShowConsentRoutine() {
    // Starting again after a reset is this loop going round once more.
    for (;;) {
        // The interval is read anew in each round, so a value ConfigRemote writes during one wait
        // counts from the next.
        co_await gw::WaitForSeconds(timeRecallConsent);
        // Goes round again only while ads may be requested and the stored string still refuses
        // consent. A grant ends the loop, and so does a state in which no ads may be requested.
        if (!(consent().CanRequestAds() && !isCMPConsent())) co_return;
        ResetConsent();
    }
}

// Start-up ---------------------------------------------------------------------------------

void ManagerAds::InitLoadAds(bool isConsent) {
    appOpen().Initialize(Guarded(*this, [this] {
        Listen(appOpen().appStateChanged,
               Guarded(*this, [this](gw::AppState state) { OnAppStateChanged(state); }));
    }));
    Log::Info("AdsManager : Start");
    // The SDK is initialised first and told the consent second, because the three set-ups below
    // request ads, and those requests have to fall under isConsent.
    InitializeMediation();
    mediation().SetConsent(isConsent);
    InitializeBanner();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void ManagerAds::InitializeMediation() {
    gw::AdMediation& m = mediation();
    m.SetClientSideCallbacks(true);
    m.ValidateIntegration();
    Log::Debug("Mediation SDK version {}", m.sdkVersion());
    m.Init(appKey);
    m.SetNetworkStateTracking(true);
    // A bare this is enough here and in the format set-ups below, since Listen files the
    // disconnect that OnDestroy runs.
    Listen(m.impressionDataReady,
           [this](const gw::ImpressionData& data) { ImpressionDataReadyEvent(data); });
    Listen(m.sdkInitializationCompleted, [] { Log::Debug("Mediation SDK initialised"); });
}

void ManagerAds::InitializeBanner() {
    gw::AdMediation& m = mediation();
    Listen(m.bannerLoaded,
           [](const gw::AdInfo& info) { Log::Debug("Banner loaded: {}", info.adNetwork); });
    Listen(m.bannerLoadFailed, [this](const gw::AdError& error) { BannerLoadFailed(error); });
    Listen(m.bannerClicked, [](const gw::AdInfo&) { Log::Debug("Banner clicked"); });
    Listen(m.bannerScreenPresented, [](const gw::AdInfo&) { Log::Debug("Banner screen shown"); });
    Listen(m.bannerScreenDismissed,
           [](const gw::AdInfo&) { Log::Debug("Banner screen dismissed"); });
    Listen(m.bannerLeftApplication,
           [](const gw::AdInfo&) { Log::Debug("Banner left the application"); });
    LoadBanner();
    // Keeps the banner just requested off the screen until ShowBanner or the close of an app-open
    // ad displays it.
    m.HideBanner();
}

void ManagerAds::InitializeInterstitialAds() {
    gw::AdMediation& m = mediation();
    Listen(m.interstitialReady, [](const gw::AdInfo&) { Log::Debug("Interstitial ready"); });
    Listen(m.interstitialLoadFailed,
           [this](const gw::AdError& error) { InterstitialLoadFailed(error); });
    Listen(m.interstitialOpened, [](const gw::AdInfo&) { Log::Debug("Interstitial opened"); });
    Listen(m.interstitialClicked, [this](const gw::AdInfo&) { m_canShowOpenAdWhenShowQC = true; });
    Listen(m.interstitialShowSucceeded,
           [](const gw::AdInfo&) { Log::Debug("Interstitial show succeeded"); });
    Listen(m.interstitialShowFailed, [](const gw::AdError& error, const gw::AdInfo&) {
        Log::Debug("Interstitial show failed: {}", error.description);
    });
    Listen(m.interstitialClosed, [this](const gw::AdInfo&) { InterstitialClosed(); });
    m.LoadInterstitial();
}

void ManagerAds::InitializeRewardedAds() {
    gw::AdMediation& m = mediation();
    Listen(m.rewardedOpened, [](const gw::AdInfo&) { Log::Debug("Rewarded video opened"); });
    Listen(m.rewardedClosed, [this](const gw::AdInfo&) { RewardedClosed(); });
    Listen(m.rewardedAvailable, [](const gw::AdInfo&) { Log::Debug("Rewarded video available"); });
    Listen(m.rewardedUnavailable, [] { Log::Debug("Rewarded video unavailable"); });
    Listen(m.rewardedShowFailed,
           [this](const gw::AdError& error, const gw::AdInfo&) { RewardedShowFailed(error); });
    Listen(m.rewardedRewarded,
           [this](const gw::AdReward&, const gw::AdInfo&) { RewardedRewarded(); });
    Listen(m.rewardedClicked,
           [](const gw::AdReward&, const gw::AdInfo&) { Log::Debug("Rewarded video clicked"); });
    m.LoadRewardedVideo();
}

// The second round of requests, made when the consent flow has settled; InitLoadAds made the first
// one before the answer was known. App-open ads are not part of that first round.
void ManagerAds::InitLoadingAds() {
    LoadAppOpenAd();
    LoadBanner();
    mediation().LoadRewardedVideo();
    mediation().LoadInterstitial();
}

// Banner -----------------------------------------------------------------------------------

void ManagerAds::LoadBanner() {
    mediation().LoadBanner(gw::BannerSize::Standard, bannerPosition);
}

void ManagerAds::ShowBanner() {
    mediation().DisplayBanner();
}

void ManagerAds::HideBanner() {
    mediation().HideBanner();
}

void ManagerAds::DestroyBanner() {
    mediation().DestroyBanner();
}

void ManagerAds::BannerLoadFailed(const gw::AdError& error) {
    Log::Debug("Banner load failed: {}", error.description);
    // The count is tested before it is raised, so the limit allows kMaxRetries + 1 retries: with a
    // limit of 3, the counts 0, 1, 2 and 3 each start a load and 4 ends it. Interstitial and
    // rewarded retries count the same way with their own counters.
    if (countLoadBanner <= kMaxRetries) {
        ++countLoadBanner;
        LoadBanner();
    }
}

// Interstitial -----------------------------------------------------------------------------

void ManagerAds::ShowInterstitial() {
    ShowInterstitial(*this, {});
}

void ManagerAds::ShowInterstitial(const gw::Object& owner, std::function<void()> callback) {
    Log::Routine(LogLevel::Warning, "SHOWINTER");
    const bool ready = mediation().IsInterstitialReady();
    Log::Debug("ShowInterstitial: ready {}", ready);
    // An interstitial that is not ready is requested for next time and the callback is dropped
    // without running, so the caller has to go on by itself.
    if (!ready) {
        mediation().LoadInterstitial();
        return;
    }
    // Cleared before the show, so that a click on an earlier interstitial does not count for this
    // one.
    m_canShowOpenAdWhenShowQC = false;
    isAdsShowing = true;
    mediation().ShowInterstitial();
    OnInterstitialClosed =
        callback ? OwnedCallback<>(owner, std::move(callback)) : OwnedCallback<>();
    checkShowFull = true;
    AnalyticsSet::SetEvent(engine(), "AD_INTERSHOW");
}

void ManagerAds::LoadInterstitial() {
    mediation().LoadInterstitial();
}

void ManagerAds::InterstitialClosed() {
    engine().time().timeScale = 1;
    mediation().LoadInterstitial();
    CompleteInterstitial();
    // The flag falls before ShowAppOpenAd, which returns at once while it is set.
    isAdsShowing = false;
    if (m_canShowOpenAdWhenShowQC) ShowAppOpenAd();
}

void ManagerAds::CompleteInterstitial() {
    if (!OnInterstitialClosed) return;
    // Moved out and reset before the call, so a callback that shows the next interstitial can
    // store its own without having it wiped afterwards. The call answers false if the owner is
    // gone.
    const OwnedCallback<> callback = std::move(OnInterstitialClosed);
    OnInterstitialClosed.reset();
    if (!callback()) Log::Info("ManagerAds: interstitial callback dropped, its scene is gone");
}

void ManagerAds::InterstitialLoadFailed(const gw::AdError& error) {
    Log::Debug("Interstitial load failed: {}", error.description);
    if (countLoadInterside <= kMaxRetries) {
        ++countLoadInterside;
        mediation().LoadInterstitial();
    }
}

// Rewarded video ---------------------------------------------------------------------------

void ManagerAds::ShowRewarded(const gw::Object& owner, std::function<void(bool)> callback) {
    OnCompleteRewardMethod =
        callback ? OwnedCallback<bool>(owner, std::move(callback)) : OwnedCallback<bool>();
    // RewardedClosed reads this flag; a true left from the previous video would keep a skipped one
    // from reporting false.
    receivedRewardComplete = false;
    if (!mediation().IsRewardedVideoAvailable()) {
        mediation().LoadRewardedVideo();
        return;
    }
    isAdsShowing = true;
    mediation().ShowRewardedVideo();
    AnalyticsSet::SetEvent(engine(), "AD_REWARDSHOW");
}

void ManagerAds::LoadRewardedAd() {
    mediation().LoadRewardedVideo();
}

void ManagerAds::CompleteRewardedVideo(bool canAction) {
    if (!OnCompleteRewardMethod) return;
    // Cleared before the call: the callback may ask for the next video.
    const OwnedCallback<bool> callback = std::move(OnCompleteRewardMethod);
    OnCompleteRewardMethod.reset();
    if (!callback(canAction))
        Log::Info("ManagerAds: rewarded-video result dropped, its scene is gone");
}

// A reward followed by the close gives the caller one answer: true is delivered here, and
// RewardedClosed then finds the flag set and stays quiet. A close without a reward delivers false.
void ManagerAds::RewardedRewarded() {
    isAdsShowing = false;
    receivedRewardComplete = true;
    CompleteRewardedVideo(true);
}

void ManagerAds::RewardedClosed() {
    isAdsShowing = false;
    mediation().LoadRewardedVideo();
    if (!receivedRewardComplete) CompleteRewardedVideo(false);
}

void ManagerAds::RewardedShowFailed(const gw::AdError& error) {
    Log::Debug("Rewarded video show failed: {}", error.description);
    if (countLoadRewardVideo <= kMaxRetries) {
        ++countLoadRewardVideo;
        mediation().LoadRewardedVideo();
    }
}

// App-open ads -----------------------------------------------------------------------------

void ManagerAds::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void ManagerAds::LoadAppOpenAd() {
    // The ad may be closing right now (this runs from its closed event), so it is destroyed
    // and released only after its event has been raised.
    if (appOpenAd) {
        appOpenAd->Destroy();
        // The retired ad keeps its memory, and with it the handler that may be running, until
        // OnAppOpenLoaded empties the list. Freeing it here could destroy that lambda in the
        // middle of its own call.
        gw::AppOpenAd* retired = appOpenAd.release();
        retiredAds_.emplace_back(retired);
    }
    Log::Info("Loading the app open ad.");
    appOpen().Load(_adUnitId, gw::AdRequest{},
                   Guarded(*this, [this](std::unique_ptr<gw::AppOpenAd> ad,
                                         std::optional<gw::AppOpenAdError> error) {
                       OnAppOpenLoaded(std::move(ad), std::move(error));
                   }));
}

void ManagerAds::OnAppOpenLoaded(std::unique_ptr<gw::AppOpenAd> ad,
                                 std::optional<gw::AppOpenAdError> error) {
    retiredAds_.clear();
    if (ad && !error) {
        countLoadOpenAds = 0;
        // The response names the ad unit, which stays out of the log.
        Log::Info("App open ad loaded");
        DestroyAppOpenAd();
        appOpenAd = std::move(ad);
        RegisterEventHandlers(*appOpenAd);
        return;
    }
    if (ad) ad->Destroy();
    // No fill is normal (offline, or nothing to show): the log file keeps it, the terminal not.
    Log::Routine(LogLevel::Error, "app open ad failed to load an ad with error : {}",
                 error ? error->ToString() : std::string("no ad and no error"));
    // A retry still waiting is replaced, so overlapping failures do not lead to parallel reload
    // sequences.
    if (m_corReLoadOpenAds.valid()) StopSequence(m_corReLoadOpenAds);
    m_corReLoadOpenAds = StartSequence(IELoadOpenAds());
}

gw::Sequence ManagerAds::IELoadOpenAds() {
    // Waits in real time, because the consent form and a hidden game set the time scale to 0 and a
    // scaled wait would stand still.
    co_await gw::WaitForSecondsRealtime(2);
    // With a limit of 3, failures at counts 0 to 3 each bring a reload; the next one finds 4, sets
    // the count back to 0 and stops. Loading then resumes when something else asks, such as
    // ShowAppOpenAd, with a full set of retries.
    if (countLoadOpenAds > kMaxRetries) {
        countLoadOpenAds = 0;
        co_return;
    }
    ++countLoadOpenAds;
    LoadAppOpenAd();
}

void ManagerAds::ReLoadAdOpen() {
    if (m_corReLoadOpenAds.valid()) StopSequence(m_corReLoadOpenAds);
    m_corReLoadOpenAds = StartSequence(IELoadOpenAds());
}

void ManagerAds::RegisterEventHandlers(gw::AppOpenAd& ad) {
    // The ad is owned here and dies with the manager, so its handlers need no guard.
    ad.onAdPaid.Connect([this](const gw::AdValue& value) {
        SendAppOpenRevenue(value);
        Log::Info("App open ad paid {} {}.", value.valueMicros, value.currencyCode);
    });
    ad.onAdImpressionRecorded.Connect([] { Log::Info("App open ad recorded an impression."); });
    ad.onAdClicked.Connect([] { Log::Info("App open ad was clicked."); });
    ad.onAdFullScreenContentOpened.Connect(
        [] { Log::Info("App open ad full screen content opened."); });
    ad.onAdFullScreenContentClosed.Connect([this] {
        Log::Info("App open ad full screen content closed.");
        LoadAppOpenAd();
        // ShowAppOpenAd hid the banner, so it comes back here, before the subscribers of
        // closeOpenAds run and may hide it again.
        mediation().DisplayBanner();
        if (!closeOpenAds.empty()) closeOpenAds.Emit();
    });
    ad.onAdFullScreenContentFailed.Connect([this](const gw::AppOpenAdError& error) {
        Log::Error("App open ad failed to open full screen content with error : {}",
                   error.ToString());
        LoadAppOpenAd();
    });
}

bool ManagerAds::IsAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && !isAdsShowing;
}

void ManagerAds::ShowAppOpenAd() {
    if (isAdsShowing) return;
    if (appOpenAd && appOpenAd->CanShowAd()) {
        Log::Info("Showing app open ad.");
        mediation().HideBanner();
        appOpenAd->Show();
        return;
    }
    Log::Routine(LogLevel::Error, "App open ad is not ready yet.");
    LoadAppOpenAd();
}

void ManagerAds::OnAppStateChanged(gw::AppState state) {
    Log::Info("App State changed to : {}", gw::ToString(state));
    const gw::Scene* active = engine().scenes().activeScene();
    // An app-open ad follows a return to the foreground, except while no scene is active or the
    // loading scene is.
    if (state == gw::AppState::Foreground && active && active->name() != ConstName::Loading)
        ShowAppOpenAd();
}

gw::SignalId ManagerAds::AddCloseOpenAds(const gw::Object& owner, std::function<void()> handler) {
    // An empty handler is not connected and gives the id 0. Otherwise the owner is checked at each
    // emission, so a handler whose owner is gone is skipped, though its entry stays until
    // RemoveCloseOpenAds or OnDestroy takes it out.
    if (!handler) return 0;
    return closeOpenAds.Connect([cb = OwnedCallback<>(owner, std::move(handler))] { cb(); });
}

void ManagerAds::RemoveCloseOpenAds(gw::SignalId id) {
    closeOpenAds.Disconnect(id);
}

void ManagerAds::OnApplicationPause(bool paused) {
    if (!ownsInstance_) return;
    Log::Debug("ManagerAds: application {}", paused ? "paused" : "resumed");
    mediation().OnApplicationPause(paused);
}

// Ends at once if checkShowFull is down; otherwise it waits out the interval and then lowers the
// flag that ShowInterstitial raised. With timeShowAds at 10, the value of an offline start, the
// flag falls 10 seconds after the countdown began.
gw::Sequence ManagerAds::CountDownTime() {
    if (checkShowFull) {
        co_await gw::WaitForSeconds(timeShowAds);
        checkShowFull = false;
    }
}

// Revenue ----------------------------------------------------------------------------------

void ManagerAds::ImpressionDataReadyEvent(const gw::ImpressionData& impression) {
    sendMediationRevenueToAttribution(impression);
    sendMediationRevenueToAnalytics(&impression);
    Log::Debug("Impression data: {}", impression.allData);
    Log::Debug("Impression revenue: {}", impression.revenue.value_or(0.0));
}

void ManagerAds::sendMediationRevenueToAttribution(const gw::ImpressionData& impression) {
    // No revenue and a revenue of 0 differ: the first is not reported, the second goes out as a
    // record of 0.
    if (!impression.revenue) {
        Log::Debug("Impression without revenue; nothing sent to attribution");
        return;
    }
    gw::AdRevenue record;
    record.source = std::string(gw::kAdRevenueSourceMediation);
    record.revenue = *impression.revenue;
    record.currency = "USD";
    record.adRevenueNetwork = impression.adNetwork;
    record.adRevenueUnit = impression.adUnit;
    record.adRevenuePlacement = impression.placement;
    ServicesOf(engine()).attribution().TrackAdRevenue(record);
}

namespace {

// The revenue is a float to the game; analytics gets the decimal a reader would write for that
// float (0.012, not 0.012000000104308128), its shortest form that reads back as the same float.
double ShortestDecimal(float revenue) {
    char text[32];
    // Writes the shortest text that identifies the float and reads it back as a double: 0.1f
    // widens to 0.10000000149011612 but is written as "0.1", which reads as 0.1. The 32 characters
    // are enough for any float, and if a conversion fails the plainly widened value is returned.
    const auto written = std::to_chars(text, text + sizeof text, revenue);
    double value = static_cast<double>(revenue);
    if (written.ec != std::errc()) return value;
    double read = 0;
    const auto parsed = std::from_chars(text, written.ptr, read);
    return parsed.ec == std::errc() ? read : value;
}

}  // namespace

void ManagerAds::sendMediationRevenueToAnalytics(const gw::ImpressionData* impression) {
    Log::Debug("Sending the impression revenue to analytics");
    if (!impression) return;
    if (!impression->revenue) {
        Log::Debug("Impression without revenue; nothing sent to analytics");
        return;
    }
    const double value = ShortestDecimal(static_cast<float>(*impression->revenue));
    ServicesOf(engine()).analytics().LogEvent(
        "ad_impression", {
                             {"ad_platform", std::string(mediation().platformName())},
                             {"ad_source", impression->adNetwork},
                             {"ad_unit_name", impression->adUnit},
                             {"ad_format", impression->instanceName},
                             {"currency", std::string("USD")},
                             {"value", value},
                         });
}

void ManagerAds::SendAppOpenRevenue(const gw::AdValue& value) {
    sendAppOpenRevenueToAttribution(value);
    sendAppOpenRevenueToAnalytics(value);
}

void ManagerAds::sendAppOpenRevenueToAttribution(const gw::AdValue& value) {
    // Micros are millionths of the currency unit: 12000 becomes 0.012. Analytics gets the same
    // quotient computed in double, so the two may differ in the last digits.
    const float revenue = static_cast<float>(value.valueMicros) / 1000000.0f;
    gw::AdRevenue record;
    record.source = std::string(gw::kAdRevenueSourceAppOpen);
    record.revenue = revenue;
    record.currency = value.currencyCode;
    Log::Debug("App open revenue in micros: {}", value.valueMicros);
    Log::Debug("App open revenue: {}", revenue);
    ServicesOf(engine()).attribution().TrackAdRevenue(record);
}

void ManagerAds::sendAppOpenRevenueToAnalytics(const gw::AdValue& value) {
    const std::string network(appOpen().networkName());
    ServicesOf(engine()).analytics().LogEvent(
        "ad_impression", {
                             {"ad_platform", network},
                             {"ad_source", network},
                             {"value", static_cast<double>(value.valueMicros) / 1000000.0},
                             {"currency", std::string("USD")},
                         });
}
