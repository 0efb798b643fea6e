#pragma once
// Attribution without a network. `Start` checks the token (12 lowercase letters or digits; a
// malformed one keeps the service off, as the real one does), then answers a frame later: a
// session success (or, offline, a session failure that will retry), an organic attribution the
// first time, and the deferred deep link when the behaviour holds one. Ad revenue and events are
// recorded (events answer with success or failure callbacks); revenue sent before the start is
// kept and counted as sent at the start.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Attribution.h"
#include "engine/services/ServiceScheduler.h"

namespace gw {

struct AttributionBehaviour {
    float responseDelaySeconds = 0.3f;
    bool reportAttribution = true;
    std::optional<std::string> deferredDeeplink;  // a link, or none
    bool reportDeeplinkWithoutLink = false;       // call the deep-link callback with none
    bool eventsFail = false;
};

class OfflineAttribution final : public Attribution {
  public:
    OfflineAttribution(ServiceScheduler& scheduler, AttributionBehaviour behaviour,
                       std::function<bool()> online = {});

    void Start(AttributionConfig config) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;
    void TrackEvent(std::string_view eventToken) override;

    static bool IsValidAppToken(std::string_view token);

    bool started() const { return started_; }
    const AttributionConfig& config() const { return config_; }
    const std::vector<AdRevenue>& adRevenueRecords() const { return revenue_; }
    const std::vector<std::string>& trackedEvents() const { return events_; }
    AttributionBehaviour& behaviour() { return behaviour_; }

  private:
    void SdkLog(AttributionLogLevel level, const std::string& line) const;
    ServiceTaskId Post(double delay, std::function<void()> fn);
    bool Online() const { return !online_ || online_(); }

    ServiceScheduler& scheduler_;
    AttributionBehaviour behaviour_;
    std::function<bool()> online_;
    AttributionConfig config_;
    bool started_ = false;
    bool attributed_ = false;
    std::vector<AdRevenue> revenue_;
    std::vector<std::string> events_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace gw
