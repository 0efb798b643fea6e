/*
 * Simulates an attribution service that answers sessions and events through delayed callbacks. The
 * first Start with a well-formed token fixes the configuration, which then decides where log lines
 * go and which callbacks are called. Events need a started service, while ad revenue is stored at
 * any time. Responses look at the connection when they fall due, not when they were requested.
 */
#include "engine/services/offline/OfflineAttribution.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/offline/OfflineAnalytics.h"

namespace gw {

const char* ToString(AttributionEnvironment env) {
    return env == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* ToString(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value that has no case above.
    return "?";
}

namespace {
// The same fixed id goes into the session, attribution and event data.
constexpr std::string_view kOfflineAdid = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
}

OfflineAttribution::OfflineAttribution(ServiceScheduler& scheduler, AttributionBehaviour behaviour,
                                       std::function<bool()> online)
    : scheduler_(scheduler), behaviour_(std::move(behaviour)), online_(std::move(online)) {}

// The token dies with this object, so a response still queued then is skipped and does not touch
// freed members.
ServiceTaskId OfflineAttribution::Post(double delay, std::function<void()> fn) {
    std::weak_ptr<char> alive = alive_;
    return scheduler_.Post(delay, [alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// "abc123def456" passes, "ABC123def456" does not. The cast matters because isdigit is undefined
// for negative char values.
bool OfflineAttribution::IsValidAppToken(std::string_view token) {
    return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z');
           });
}

// Relies on the levels being declared in rising severity: with Warn configured, an Info line is
// dropped and an Error line passes. Suppress is tested on its own and silences everything. A
// delegate replaces the engine log, it does not add to it.
void OfflineAttribution::SdkLog(AttributionLogLevel level, const std::string& line) const {
    if (config_.logLevel == AttributionLogLevel::Suppress || level < config_.logLevel) return;
    const std::string text = fmt::format("[Attribution]{}: {}", ToString(level), line);
    if (config_.logDelegate) {
        config_.logDelegate(text);
    } else if (level >= AttributionLogLevel::Error) {
        Log::Error("{}", text);
    } else {
        Log::Info("{}", text);
    }
}

void OfflineAttribution::Start(AttributionConfig config) {
    // The first configuration stays in force. A Start refused for its token leaves this flag
    // false, so a later call with a good token still works.
    if (started_) {
        SdkLog(AttributionLogLevel::Warn, "Start called again; ignored");
        return;
    }
    // Reported straight to the engine log, as the rejected configuration, with its level and
    // delegate, is never stored.
    if (!IsValidAppToken(config.appToken)) {
        // The token itself stays out of the log, even a malformed one.
        Log::Error("Attribution: malformed app token ({} characters); the service stays off",
                   config.appToken.size());
        return;
    }
    // Must come before the SdkLog calls below, which take their level and delegate from it.
    config_ = std::move(config);
    started_ = true;
    SdkLog(AttributionLogLevel::Info,
           fmt::format("Started in the {} environment", ToString(config_.environment)));
    // Everything recorded so far dates from before the start. The records are only logged here and
    // stay in the list.
    for (const auto& r : revenue_)
        SdkLog(AttributionLogLevel::Verbose,
               fmt::format("Queued ad revenue sent: {} {} {}", r.source, r.revenue, r.currency));
    Post(behaviour_.responseDelaySeconds, [this] {
        const std::string now = OfflineAnalytics::UtcNow();
        // Offline, the failure callback is the whole answer: neither an attribution nor a deep
        // link follows.
        if (!Online()) {
            SdkLog(AttributionLogLevel::Error, "Session failed: the device is offline");
            if (config_.sessionFailure)
                config_.sessionFailure(SessionFailureData{"Session failed (offline)", now,
                                                          std::nullopt, std::nullopt, true});
            return;
        }
        SdkLog(AttributionLogLevel::Info, "Session tracked");
        if (config_.sessionSuccess)
            config_.sessionSuccess(SessionSuccessData{"Session tracked", now,
                                                      std::string(kOfflineAdid),
                                                      std::string(R"({"offline":true})")});
        if (behaviour_.reportAttribution && !attributed_) {
            // Set even when no callback is configured to hear it.
            attributed_ = true;
            if (config_.attributionChanged) {
                AttributionData d;
                d.trackerName = "Organic";
                d.trackerToken = "organic";
                d.network = "Organic";
                d.adid = std::string(kOfflineAdid);
                config_.attributionChanged(d);
            }
        }
        // With a link stored, the callback gets that link. Without one it is called only if
        // reportDeeplinkWithoutLink is set, and then gets an empty optional.
        if (config_.deferredDeeplink &&
            (behaviour_.deferredDeeplink || behaviour_.reportDeeplinkWithoutLink))
            config_.deferredDeeplink(behaviour_.deferredDeeplink);
    });
}

void OfflineAttribution::TrackAdRevenue(const AdRevenue& revenue) {
    // Stored before the start check, so early revenue waits in the list until Start logs it.
    revenue_.push_back(revenue);
    if (!started_) return;
    SdkLog(AttributionLogLevel::Verbose,
           fmt::format("Ad revenue tracked: source {}, {} {}, network {}, unit {}, placement {}",
                       revenue.source, revenue.revenue, revenue.currency, revenue.adRevenueNetwork,
                       revenue.adRevenueUnit, revenue.adRevenuePlacement));
}

// Unlike ad revenue, an event sent before the start is dropped and not queued.
void OfflineAttribution::TrackEvent(std::string_view eventToken) {
    // A copy, because the response runs later, when the caller's view may no longer be valid.
    const std::string token(eventToken);
    if (!started_) {
        Log::Warning("Attribution: event {} tracked before start; dropped", token);
        return;
    }
    // Six letters or digits in either case, so "AbC123" is fine here although an app token allows
    // no capitals.
    const bool valid = token.size() == 6 && std::all_of(token.begin(), token.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c));
                       });
    if (!valid) {
        SdkLog(AttributionLogLevel::Error, fmt::format("Malformed event token \"{}\"", token));
        return;
    }
    // Recorded before the outcome is known, so the list also holds events that later fail.
    events_.push_back(token);
    Post(behaviour_.responseDelaySeconds, [this, token] {
        const std::string now = OfflineAnalytics::UtcNow();
        // The forced failure and a missing connection give the same failure data.
        if (behaviour_.eventsFail || !Online()) {
            if (config_.eventFailure)
                config_.eventFailure(EventFailureData{"Event failed", now,
                                                      std::string(kOfflineAdid), token,
                                                      std::nullopt, std::nullopt, true});
            return;
        }
        if (config_.eventSuccess)
            config_.eventSuccess(EventSuccessData{"Event tracked", now, std::string(kOfflineAdid),
                                                  token, std::nullopt,
                                                  std::string(R"({"offline":true})")});
    });
}

}  // namespace gw
