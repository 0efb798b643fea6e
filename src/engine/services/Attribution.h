#pragma once
// The attribution service: tells where players came from, tracks sessions and events, and
// receives every paid ad impression. The game starts it once with its application token and
// watches six callbacks.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* ToString(AttributionEnvironment env);
const char* ToString(AttributionLogLevel level);

// Where a paid impression came from, as the attribution service names its revenue sources.
inline constexpr std::string_view kAdRevenueSourceMediation = "mediation_sdk";
inline constexpr std::string_view kAdRevenueSourceAppOpen = "app_open_sdk";

// Every field may be absent; the game prints only those present.
struct AttributionData {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative,
        clickLabel, adid;
};

struct EventSuccessData {
    std::optional<std::string> message, timestamp, adid, eventToken, callbackId;
    std::optional<std::string> jsonResponse;  // JSON text
};

struct EventFailureData {
    std::optional<std::string> message, timestamp, adid, eventToken, callbackId;
    std::optional<std::string> jsonResponse;
    bool willRetry = false;
};

struct SessionSuccessData {
    std::optional<std::string> message, timestamp, adid;
    std::optional<std::string> jsonResponse;
};

struct SessionFailureData {
    std::optional<std::string> message, timestamp, adid;
    std::optional<std::string> jsonResponse;
    bool willRetry = false;
};

// The service's set-up. Each callback is registered with the name of the object the service
// calls back through (the game passes its manager's name).
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    // The service's own log lines; when empty they go to the engine's log.
    std::function<void(const std::string&)> logDelegate;

    std::function<void(const AttributionData&)> attributionChanged;
    std::function<void(const EventSuccessData&)> eventSuccess;
    std::function<void(const EventFailureData&)> eventFailure;
    std::function<void(const SessionSuccessData&)> sessionSuccess;
    std::function<void(const SessionFailureData&)> sessionFailure;
    // Called with the link, or with nothing when the service reports a deferred link without one.
    std::function<void(const std::optional<std::string>&)> deferredDeeplink;
    std::string callbackObjectName;
};

struct AdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork, adRevenueUnit, adRevenuePlacement;
};

class Attribution {
  public:
    virtual ~Attribution() = default;
    // Starts the service; a second start is ignored.
    virtual void Start(AttributionConfig config) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
    // A game event by its six-character event token.
    virtual void TrackEvent(std::string_view eventToken) = 0;
};

}  // namespace gw
