/*
 * Builds the offline version of each service from the settings, owns it through its interface and
 * drives them all from one scheduler. Beside each owning pointer stands a plain pointer to the
 * concrete offline class, which the outcome and close controls use. `Replace` swaps a service and
 * refreshes that second pointer, which becomes null when the new one is not the offline class.
 * Each frame `AfterSequences` advances the scheduler, and that is when posted answers reach their
 * callers.
 */
#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTranslation.h"

namespace gw {

namespace {

// Creates the offline service, leaves its concrete address in `view` and returns ownership as the
// interface. `view` owns nothing and is valid only as long as the returned pointer keeps the
// object.
template <class Offline, class Interface, class... Args>
std::unique_ptr<Interface> Make(Offline*& view, Args&&... args) {
    auto s = std::make_unique<Offline>(std::forward<Args>(args)...);
    view = s.get();
    return s;
}

// Used by the constructor without options, so a module built that way starts with the network
// unreachable.
ServicesOptions OfflineTestOptions() {
    ServicesOptions o;
    o.settings.platform.reachability = NetworkReachability::NotReachable;
    return o;
}

}  // namespace

Services::Services(Engine& engine) : Services(engine, OfflineTestOptions()) {}

Services::Services(Engine& engine, ServicesOptions options)
    : engine_(engine),
      dataDir_(std::move(options.dataDir)),
      settings_(std::move(options.settings)),
      localization_(settings_.LocalizationDirectory()) {
    // Only values that are set override the platform's own. This comes before any service is
    // built, so one that asks `online` during construction already gets the configured
    // reachability.
    const auto& pl = settings_.platform;
    if (pl.runtime) platform_.SetPlatform(*pl.runtime);
    if (pl.reachability) platform_.SetReachability(*pl.reachability);
    if (pl.systemLanguage) platform_.SetSystemLanguage(*pl.systemLanguage);
    // Reads the platform at each call instead of storing an answer, so later reachability changes
    // are seen. It captures `this`, so it must not be called after this module is gone.
    auto online = [this] { return platform_.online(); };

    // Without a data directory the preferences get no file path. They are created ahead of the
    // consent service, whose constructor is handed `*nativePrefs_`.
    if (dataDir_.empty())
        nativePrefs_ = std::make_unique<OfflineNativePrefs>();
    else
        nativePrefs_ = std::make_unique<OfflineNativePrefs>(dataDir_ / "native_prefs.json");

    const auto& ads = settings_.ads;
    ads_ = Make<OfflineAdMediation, AdMediation>(
        offlineAds_, scheduler_, MediationBehaviour{ads.banner, ads.interstitial, ads.rewarded},
        online);
    appOpen_ = Make<OfflineAppOpenAds, AppOpenAds>(offlineAppOpen_, scheduler_, ads.appOpen, online,
                                                   settings_.appOpen.currency);
    consent_ = Make<OfflineConsent, Consent>(offlineConsent_, scheduler_, *nativePrefs_,
                                             settings_.consent, online);
    analytics_ =
        Make<OfflineAnalytics, Analytics>(offlineAnalytics_, scheduler_, dataDir_,
                                          settings_.analytics, std::function<std::string()>{});
    RemoteConfigBehaviour rc{settings_.RemoteConfigPath(dataDir_), settings_.remoteConfig.outcome,
                             settings_.remoteConfig.fetchDelaySeconds,
                             settings_.remoteConfig.throttleSeconds};
    remoteConfig_ = Make<OfflineRemoteConfig, RemoteConfig>(
        offlineRemoteConfig_, scheduler_, std::move(rc), online, std::move(options.clock));
    if (options.readRemoteConfig)
        offlineRemoteConfig_->SetReader(std::move(options.readRemoteConfig));
    attribution_ = Make<OfflineAttribution, Attribution>(offlineAttribution_, scheduler_,
                                                         settings_.attribution.behaviour, online);
    social_ = Make<OfflineSocial, Social>(offlineSocial_, scheduler_, settings_.social);
    inSceneAds_ = Make<OfflineInSceneAds, InSceneAds>(offlineInSceneAds_);
    // The localisation is a member, so the connection ends with this module.
    localization_.languageChanged.Connect([this] { TranslateTexts(); });
    engine_.ModuleOrCreate<TextTranslation>().Use(&localization_);
    // Texts already loaded when the services arrive are shown translated too.
    TranslateTexts();
}

// Runs once at construction and again at each language change, going over every text the engine
// finds.
void Services::TranslateTexts() {
    for (Text* text : engine_.FindObjectsOfType<Text>(true)) text->Translate(localization_);
}

Services::~Services() = default;

void Services::AfterSequences(float /*dt*/) {
    // Takes the engine's unscaled step and ignores the parameter, so a delay of 0.5 means half a
    // second at whatever time scale the game runs.
    scheduler_.Advance(engine_.time().unscaledDeltaTime);
}

void Services::ApplicationPaused(bool paused) {
    appOpen_->NotifyAppState(paused ? AppState::Background : AppState::Foreground);
}

// Returns false, changing nothing, when the service behind `format` has been replaced by one that
// is not offline. App-open ads have a service of their own; the other formats share the mediation
// one.
bool Services::SetAdOutcome(AdFormat format, AdOutcome outcome) {
    if (format == AdFormat::AppOpen) {
        if (!offlineAppOpen_) return false;
        offlineAppOpen_->SetOutcome(outcome);
        return true;
    }
    if (!offlineAds_) return false;
    offlineAds_->SetOutcome(format, outcome);
    return true;
}

bool Services::SetFullScreenAdOutcome(AdOutcome outcome) {
    // Each call is stored first so that `&&` cannot skip a later one. With only the app-open
    // service replaced, the other two formats still change although the result is false.
    const bool a = SetAdOutcome(AdFormat::Interstitial, outcome);
    const bool b = SetAdOutcome(AdFormat::Rewarded, outcome);
    const bool c = SetAdOutcome(AdFormat::AppOpen, outcome);
    return a && b && c;
}

bool Services::CloseShowingAds() {
    bool closed = false;
    if (offlineAds_) closed = offlineAds_->CloseShowingAd() || closed;
    // The call stands left of `||`, so it runs even when a mediation ad was already closed.
    if (offlineAppOpen_) closed = offlineAppOpen_->CloseShowingAd() || closed;
    return closed;
}

// Null is ignored, so `ads_` is never emptied here. The assignment destroys the old service
// together with its signals, so listeners must connect again to the new one. The cast has to
// follow at once, since until then `offlineAds_` still points at the destroyed object.
void Services::Replace(std::unique_ptr<AdMediation> s) {
    if (!s) return;
    ads_ = std::move(s);
    offlineAds_ = dynamic_cast<OfflineAdMediation*>(ads_.get());
}
// Here too the signals belong to the service object, `appStateChanged` among them, and connections
// are not carried over.
void Services::Replace(std::unique_ptr<AppOpenAds> s) {
    if (!s) return;
    appOpen_ = std::move(s);
    offlineAppOpen_ = dynamic_cast<OfflineAppOpenAds*>(appOpen_.get());
}
void Services::Replace(std::unique_ptr<Consent> s) {
    if (!s) return;
    consent_ = std::move(s);
    offlineConsent_ = dynamic_cast<OfflineConsent*>(consent_.get());
}
void Services::Replace(std::unique_ptr<Analytics> s) {
    if (!s) return;
    analytics_ = std::move(s);
    offlineAnalytics_ = dynamic_cast<OfflineAnalytics*>(analytics_.get());
}
void Services::Replace(std::unique_ptr<RemoteConfig> s) {
    if (!s) return;
    remoteConfig_ = std::move(s);
    offlineRemoteConfig_ = dynamic_cast<OfflineRemoteConfig*>(remoteConfig_.get());
}
void Services::Replace(std::unique_ptr<Attribution> s) {
    if (!s) return;
    attribution_ = std::move(s);
    offlineAttribution_ = dynamic_cast<OfflineAttribution*>(attribution_.get());
}
void Services::Replace(std::unique_ptr<Social> s) {
    if (!s) return;
    social_ = std::move(s);
    offlineSocial_ = dynamic_cast<OfflineSocial*>(social_.get());
}
// As with the other overloads, passing an instance of the offline class keeps the concrete pointer
// usable, while another implementation sets it to null.
void Services::Replace(std::unique_ptr<InSceneAds> s) {
    if (!s) return;
    inSceneAds_ = std::move(s);
    offlineInSceneAds_ = dynamic_cast<OfflineInSceneAds*>(inSceneAds_.get());
}

}  // namespace gw
