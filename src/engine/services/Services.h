#pragma once
// The one table through which the game reaches the outside world: advertising, consent,
// analytics, remote configuration, attribution, social, in-scene ads, the platform preferences,
// the device and the translated texts. An engine module, so the offline services answer from the
// frame, in real time, on the main thread.
//
//   auto& services = engine.AddModule<Services>(engine, ServicesOptions{dataDir, settings});
//   services.ads().LoadInterstitial();
//   services.SetFullScreenAdOutcome(AdOutcome::Closed);  // tests, the headless runner
//
// Tests may replace any service with their own implementation (`Replace`); the offline
// accessors (`offlineAds()` ...) then return null for what was replaced.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppOpenAds.h"
#include "engine/services/Attribution.h"
#include "engine/services/Consent.h"
#include "engine/services/InSceneAds.h"
#include "engine/services/NativePrefs.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceScheduler.h"
#include "engine/services/Settings.h"
#include "engine/services/Social.h"
#include "engine/services/offline/OfflineAdMediation.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "engine/services/offline/OfflineAppOpenAds.h"
#include "engine/services/offline/OfflineAttribution.h"
#include "engine/services/offline/OfflineConsent.h"
#include "engine/services/offline/OfflineInSceneAds.h"
#include "engine/services/offline/OfflineNativePrefs.h"
#include "engine/services/offline/OfflineRemoteConfig.h"
#include "engine/services/offline/OfflineSocial.h"
#include "engine/ui/Localization.h"

namespace gw {

struct ServicesOptions {
    // Where analytics.jsonl, the platform preferences and (by default) the remote-configuration
    // document live. Empty: nothing is written to disk (tests).
    std::filesystem::path dataDir;
    Settings settings;
    // The wall clock the remote configuration's cache and throttle go by; none: the system's.
    std::function<ConfigInfo::Clock::time_point()> clock;
    // How the remote-configuration document is read; none: from its file.
    std::function<FileText(const std::filesystem::path&)> readRemoteConfig;
};

class Services final : public EngineModule {
  public:
    Services(Engine& engine, ServicesOptions options);
    // Defaults, nothing on disk, the device offline (what `ModuleOrCreate` gives tests).
    explicit Services(Engine& engine);
    ~Services() override;

    AdMediation& ads() { return *ads_; }
    AppOpenAds& appOpenAds() { return *appOpen_; }
    Consent& consent() { return *consent_; }
    Analytics& analytics() { return *analytics_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    Attribution& attribution() { return *attribution_; }
    Social& social() { return *social_; }
    InSceneAds& inSceneAds() { return *inSceneAds_; }
    NativePrefs& nativePrefs() { return *nativePrefs_; }
    Platform& platform() { return platform_; }
    Localization& localization() { return localization_; }
    const Settings& settings() const { return settings_; }
    ServiceScheduler& scheduler() { return scheduler_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The offline implementations, or null where a test replaced them.
    OfflineAdMediation* offlineAds() { return offlineAds_; }
    OfflineAppOpenAds* offlineAppOpenAds() { return offlineAppOpen_; }
    OfflineConsent* offlineConsent() { return offlineConsent_; }
    OfflineAnalytics* offlineAnalytics() { return offlineAnalytics_; }
    OfflineRemoteConfig* offlineRemoteConfig() { return offlineRemoteConfig_; }
    OfflineAttribution* offlineAttribution() { return offlineAttribution_; }
    OfflineSocial* offlineSocial() { return offlineSocial_; }
    OfflineInSceneAds* offlineInSceneAds() { return offlineInSceneAds_; }

    // Switches interstitial, rewarded video and app-open ads to one outcome at once (the
    // headless runner's "ready / none / fail / earned / closed"). Returns false when one of them
    // is not the offline kind.
    bool SetFullScreenAdOutcome(AdOutcome outcome);
    bool SetAdOutcome(AdFormat format, AdOutcome outcome);
    // Closes whatever offline full-screen ad is on screen (the desktop overlay's close button).
    bool CloseShowingAds();

    void Replace(std::unique_ptr<AdMediation> s);
    void Replace(std::unique_ptr<AppOpenAds> s);
    void Replace(std::unique_ptr<Consent> s);
    void Replace(std::unique_ptr<Analytics> s);
    void Replace(std::unique_ptr<RemoteConfig> s);
    void Replace(std::unique_ptr<Attribution> s);
    void Replace(std::unique_ptr<Social> s);
    void Replace(std::unique_ptr<InSceneAds> s);

    // Runs the answers that are due, by the frame's real time.
    void AfterSequences(float dt) override;
    // Tells the app-open SDK's application-state notifier: background on pause, foreground on
    // resume.
    void ApplicationPaused(bool paused) override;

    // Rewrites every text with a term in the loaded scenes, hidden ones included, in the current
    // language. Runs by itself whenever the current language changes.
    void TranslateTexts();

  private:
    Engine& engine_;
    std::filesystem::path dataDir_;
    Settings settings_;
    // Declared first so that it outlives every service that posts to it.
    ServiceScheduler scheduler_;
    Platform platform_;
    Localization localization_;
    std::unique_ptr<NativePrefs> nativePrefs_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<AppOpenAds> appOpen_;
    std::unique_ptr<Consent> consent_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<Attribution> attribution_;
    std::unique_ptr<Social> social_;
    std::unique_ptr<InSceneAds> inSceneAds_;

    OfflineAdMediation* offlineAds_ = nullptr;
    OfflineAppOpenAds* offlineAppOpen_ = nullptr;
    OfflineConsent* offlineConsent_ = nullptr;
    OfflineAnalytics* offlineAnalytics_ = nullptr;
    OfflineRemoteConfig* offlineRemoteConfig_ = nullptr;
    OfflineAttribution* offlineAttribution_ = nullptr;
    OfflineSocial* offlineSocial_ = nullptr;
    OfflineInSceneAds* offlineInSceneAds_ = nullptr;
};

}  // namespace gw
