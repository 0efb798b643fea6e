#pragma once
// The advertising mediation SDK: banner, interstitial and rewarded video from many ad networks
// behind one API, and the impression data of every paid ad. The game's ad manager is its only
// user. Every event is raised on the main thread, later than the call that caused it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace gw {

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Standard };

// Which ad an event is about.
struct AdInfo {
    std::string adUnit;        // "banner", "interstitial", "rewarded_video"
    std::string adNetwork;     // the network that served it
    std::string instanceName;  // the network instance (what analytics calls the ad format)
};

struct AdError {
    int code = 0;
    std::string description;
};

struct AdReward {
    std::string placement;
    std::string name;
    int amount = 0;
};

// One paid impression. `revenue` is in US dollars; it is absent when the network did not say.
struct ImpressionData {
    std::string adUnit;
    std::string adNetwork;
    std::string placement;
    std::string instanceName;
    std::optional<double> revenue;
    // The whole record as one readable line, for diagnostics.
    std::string allData;
};

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // The name analytics reports as the ad platform of mediated impressions.
    virtual std::string_view platformName() const = 0;
    virtual std::string_view sdkVersion() const = 0;

    // Set-up, in the order the ad manager calls them. Loads before `Init` fail.
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void Init(std::string_view appKey) = 0;
    virtual void SetNetworkStateTracking(bool on) = 0;
    // The player's advertising consent; may be told again when it becomes known.
    virtual void SetConsent(bool consent) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // Events.
    Signal<> sdkInitializationCompleted;
    Signal<ImpressionData> impressionDataReady;

    Signal<AdInfo> bannerLoaded;
    Signal<AdError> bannerLoadFailed;
    Signal<AdInfo> bannerClicked;
    Signal<AdInfo> bannerScreenPresented;
    Signal<AdInfo> bannerScreenDismissed;
    Signal<AdInfo> bannerLeftApplication;

    Signal<AdInfo> interstitialReady;
    Signal<AdError> interstitialLoadFailed;
    Signal<AdInfo> interstitialOpened;
    Signal<AdInfo> interstitialClicked;
    Signal<AdInfo> interstitialShowSucceeded;
    Signal<AdError, AdInfo> interstitialShowFailed;
    Signal<AdInfo> interstitialClosed;

    Signal<AdInfo> rewardedOpened;
    Signal<AdInfo> rewardedClosed;
    Signal<AdInfo> rewardedAvailable;
    Signal<> rewardedUnavailable;
    Signal<AdError, AdInfo> rewardedShowFailed;
    Signal<AdReward, AdInfo> rewardedRewarded;
    Signal<AdReward, AdInfo> rewardedClicked;
};

}  // namespace gw
