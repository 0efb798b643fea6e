#pragma once
// The app-open advertising SDK: one full-screen ad shown when the game comes to the foreground.
// A load answers with a loaded `AppOpenAd` (which the caller owns and destroys) or an error.
// Events of a loaded ad, and the application-state notifier, are raised on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace gw {

enum class AppState { Foreground, Background };
const char* ToString(AppState state);

// A paid impression: `valueMicros` in millionths of `currencyCode`.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AppOpenAdError {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

// Targeting of a request; the game sends the default.
struct AdRequest {};

class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // Releases the ad; later calls do nothing and no more events come.
    virtual void Destroy() = 0;
    // Which network filled the request, as one readable line.
    virtual std::string ResponseInfo() const = 0;

    Signal<AdValue> onAdPaid;
    Signal<> onAdImpressionRecorded;
    Signal<> onAdClicked;
    Signal<> onAdFullScreenContentOpened;
    Signal<> onAdFullScreenContentClosed;
    Signal<AppOpenAdError> onAdFullScreenContentFailed;
};

class AppOpenAds {
  public:
    virtual ~AppOpenAds() = default;

    // The name analytics reports for app-open impressions.
    virtual std::string_view networkName() const = 0;

    // Whether the SDK pauses the application while its ad covers it on iOS, and whether ad
    // events are raised on the main thread (the offline SDK always does).
    virtual void SetIOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool mainThread) = 0;

    virtual void Initialize(std::function<void()> onComplete) = 0;

    // Exactly one of the two results is set when `onResult` runs.
    using LoadCallback =
        std::function<void(std::unique_ptr<AppOpenAd> ad, std::optional<AppOpenAdError> error)>;
    virtual void Load(std::string_view adUnitId, const AdRequest& request,
                      LoadCallback onResult) = 0;

    // The application-state notifier: the game came to the foreground or went to the
    // background. The platform tells the SDK with `NotifyAppState` (the engine's services do,
    // from the application's pause and resume); the SDK raises `appStateChanged` on a later
    // frame.
    virtual void NotifyAppState(AppState state) = 0;
    Signal<AppState> appStateChanged;
};

}  // namespace gw
