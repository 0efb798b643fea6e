#pragma once
// App-open ads without a network: loads take `loadDelaySeconds`, fill or not, and a loaded ad
// opens, records its impression, pays, is clicked and closes (or fails to open) as its behaviour
// says. The unit id must have the form "<publisher-ID prefix><16 digits>/<10 digits>".
//
// The engine's services report the application's pause and resume with `NotifyAppState`;
// tests may call it themselves.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdBehaviour.h"
#include "engine/services/AppOpenAds.h"
#include "engine/services/ServiceScheduler.h"

namespace gw {

class OfflineAppOpenAds final : public AppOpenAds {
  public:
    // The publisher-ID prefix of the offline network's unit ids.
    static constexpr std::string_view kPublisherPrefix = "pub-";

    OfflineAppOpenAds(ServiceScheduler& scheduler, AdBehaviour behaviour,
                      std::function<bool()> online = {}, std::string currencyCode = "USD");
    ~OfflineAppOpenAds() override;

    std::string_view networkName() const override { return "gloamwick_appopen"; }
    void SetIOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void SetRaiseAdEventsOnMainThread(bool mainThread) override { mainThread_ = mainThread; }
    void Initialize(std::function<void()> onComplete) override;
    void Load(std::string_view adUnitId, const AdRequest& request, LoadCallback onResult) override;

    // Posts an app-state change (raised at the next frame).
    void NotifyAppState(AppState state) override;

    void SetBehaviour(const AdBehaviour& behaviour);
    void SetOutcome(AdOutcome outcome);
    const AdBehaviour& behaviour() const;

    // The ad on screen, if any: the desktop overlay closes it with `CloseShowingAd`.
    bool showing() const;
    bool CloseShowingAd();
    bool ClickShowingAd();

    static bool IsValidUnitId(std::string_view adUnitId);

    const std::vector<std::string>& history() const;
    void ClearHistory();
    int loadRequests() const { return loads_; }
    // Ads that came on screen (opened).
    int shows() const;
    bool initialised() const { return initialised_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    bool raisesEventsOnMainThread() const { return mainThread_; }

    // State shared with the ads this SDK hands out.
    struct Shared;
    class Ad;

  private:
    ServiceScheduler& scheduler_;
    std::function<bool()> online_;
    std::shared_ptr<Shared> shared_;
    int loads_ = 0;
    bool initialised_ = false;
    bool pauseOnBackground_ = false;
    bool mainThread_ = false;
};

}  // namespace gw
