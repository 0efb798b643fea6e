/*
 * Checks the offline attribution service by the callbacks it makes. Config wires the callbacks and
 * the SDK's log lines into one list, and Callbacks filters the log lines out again so that a test
 * can compare the callbacks alone. Start only validates and schedules; the answers come when the
 * clock runs. Ad revenue may be reported before Start and is kept, while a malformed app token
 * leaves the service off.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/offline/OfflineAttribution.h"

using namespace gw;

namespace {
// The callbacks hold the log by reference, so it must outlive their last call. Missing optional
// values are written as "?" or "null", which keeps an absent value visible in the comparison.
AttributionConfig Config(std::vector<std::string>& log) {
    AttributionConfig c;
    c.appToken = "hq3vbt7mw5ra";
    c.environment = AttributionEnvironment::Production;
    c.logLevel = AttributionLogLevel::Verbose;
    // The "sdk: " prefix is what Callbacks filters on, so an entry pushed by another callback must
    // not begin with it.
    c.logDelegate = [&log](const std::string& line) { log.push_back("sdk: " + line); };
    c.attributionChanged = [&log](const AttributionData& d) {
        log.push_back("attribution " + d.trackerName.value_or("?"));
    };
    c.sessionSuccess = [&log](const SessionSuccessData&) { log.push_back("session ok"); };
    c.sessionFailure = [&log](const SessionFailureData& d) {
        log.push_back(d.willRetry ? "session failed, retry" : "session failed");
    };
    c.eventSuccess = [&log](const EventSuccessData& d) {
        log.push_back("event ok " + d.eventToken.value_or("?"));
    };
    c.eventFailure = [&log](const EventFailureData&) { log.push_back("event failed"); };
    c.deferredDeeplink = [&log](const std::optional<std::string>& link) {
        log.push_back("deeplink " + link.value_or("null"));
    };
    return c;
}

std::vector<std::string> Callbacks(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& l : log)
        if (!l.starts_with("sdk: ")) out.push_back(l);
    return out;
}
}  // namespace

TEST(OfflineAttribution, StartAnswersWithSessionAttributionAndDeeplink) {
    ServiceScheduler clock;
    OfflineAttribution a(clock, AttributionBehaviour{.deferredDeeplink = "gloamwick://chapter/2"});
    std::vector<std::string> log;
    a.Start(Config(log));
    // Compared through Callbacks because Start may already have written SDK lines to the log; what
    // must not happen inside the call is a callback.
    EXPECT_TRUE(Callbacks(log).empty());
    clock.RunUntilIdle();
    EXPECT_EQ(Callbacks(log), (std::vector<std::string>{"session ok", "attribution Organic",
                                                        "deeplink gloamwick://chapter/2"}));
    EXPECT_FALSE(log.front().find("sdk: ") == std::string::npos);  // SDK lines go to the delegate
}

TEST(OfflineAttribution, OfflineSessionFailsAndWillRetry) {
    ServiceScheduler clock;
    // The last argument stands for the connectivity check and always answers offline. Neither
    // attribution nor a deeplink follows a failed session.
    OfflineAttribution a(clock, {}, [] { return false; });
    std::vector<std::string> log;
    a.Start(Config(log));
    clock.RunUntilIdle();
    EXPECT_EQ(Callbacks(log), (std::vector<std::string>{"session failed, retry"}));
}

TEST(OfflineAttribution, MalformedTokenKeepsTheServiceOff) {
    ServiceScheduler clock;
    OfflineAttribution a(clock, {});
    std::vector<std::string> log;
    AttributionConfig c = Config(log);
    // Capitals and hyphens make the token malformed. The configuration is otherwise the working
    // one, so the token alone keeps the service from starting.
    c.appToken = "HQ3-not-ok";
    // The complaint is looked for in the engine's log, not in the delegate's list, so the capture
    // must be in place before Start.
    LogCapture capture;
    a.Start(std::move(c));
    clock.RunUntilIdle();
    EXPECT_FALSE(a.started());
    EXPECT_TRUE(Callbacks(log).empty());
    EXPECT_TRUE(capture.Contains("malformed app token"));
}

TEST(OfflineAttribution, RecordsRevenueAndAnswersEvents) {
    ServiceScheduler clock;
    OfflineAttribution a(clock, {});
    AdRevenue early{std::string(kAdRevenueSourceAppOpen), 0.0035, "EUR", "house", "", ""};
    a.TrackAdRevenue(early);  // kept until the start
    std::vector<std::string> log;
    a.Start(Config(log));
    a.TrackAdRevenue(AdRevenue{std::string(kAdRevenueSourceMediation), 0.012, "USD", "house",
                               "rewarded_video", "DefaultRewardedVideo"});
    a.TrackEvent("abc123");
    a.TrackEvent("bad token");
    clock.RunUntilIdle();
    // The record made before Start comes first and the later one second, so the start neither
    // loses nor reorders what was kept.
    ASSERT_EQ(a.adRevenueRecords().size(), 2u);
    EXPECT_EQ(a.adRevenueRecords()[0].currency, "EUR");
    EXPECT_EQ(a.adRevenueRecords()[1].adRevenueUnit, "rewarded_video");
    // The token with a space is refused and leaves no trace in the list, while the valid one
    // before it is recorded.
    EXPECT_EQ(a.trackedEvents(), (std::vector<std::string>{"abc123"}));
    const auto cb = Callbacks(log);
    // Searches instead of comparing the whole list, because the callbacks of the start are in it
    // as well.
    EXPECT_NE(std::find(cb.begin(), cb.end(), "event ok abc123"), cb.end());
}
