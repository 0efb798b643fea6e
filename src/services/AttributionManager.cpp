/*
 * Starts the attribution service with six static callbacks and writes what it reports to the log.
 * A report passes from its callback to the matching line builder and on to LogAll, which holds
 * back lines that start with an identifier's label. The builders return plain string lists and
 * touch no manager state, so they can be called without a component, and a report arriving after
 * the manager is gone has nothing of it to reach.
 */
#include "services/AttributionManager.h"

#include "engine/core/DataFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/GameServices.h"

namespace {

using Lines = std::vector<std::string>;

// Skips an absent value altogether, while a present but blank one still gives its label. The
// report's length therefore varies, and a reader has to go by label, not by position.
void Field(Lines& out, const char* label, const std::optional<std::string>& value) {
    if (value) out.push_back(std::string(label) + *value);
}

// The lines as the log file gets them: without the identifiers (the advertising id, the tracker
// and event tokens), which are the player's and the account's, not diagnostics.
void LogAll(const Lines& lines) {
    for (const auto& line : lines) {
        // Matching is case-sensitive and goes by the start of the line, so these prefixes must
        // stay equal to the labels in the builders: "ADID: " comes from AttributionLines, "Adid: "
        // from the event and session ones. A label renamed there alone would put its identifier in
        // the log.
        const bool identifier = line.starts_with("Adid: ") || line.starts_with("ADID: ") ||
                                line.starts_with("Tracker token: ") ||
                                line.starts_with("EventToken: ");
        // The text goes in as an argument, not as the format, since braces in a JSON response
        // would otherwise be read as placeholders.
        if (!identifier) gw::Log::Info("{}", gw::EscapeForLog(line));
    }
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void AttributionManager::Start() {
    gw::AttributionConfig config;
    // A manager placed without a token takes the game's (the settings').
    if (appToken.empty()) appToken = ServicesOf(engine()).settings().attribution.appToken;
    config.appToken = appToken;
    config.environment = gw::AttributionEnvironment::Production;
    config.logLevel = gw::AttributionLogLevel::Verbose;
    config.logDelegate = [](const std::string& message) { gw::Log::Info("{}", message); };
    config.attributionChanged = &AttributionChangedCallback;
    config.eventSuccess = &EventSuccessCallback;
    config.eventFailure = &EventFailureCallback;
    config.sessionSuccess = &SessionSuccessCallback;
    config.sessionFailure = &SessionFailureCallback;
    config.deferredDeeplink = &DeferredDeeplinkCallback;
    config.callbackObjectName = gameObject().name();
    // The configuration is moved into the service, so everything has to be filled in before this
    // call.
    ServicesOf(engine()).attribution().Start(std::move(config));
}

Lines AttributionManager::AttributionLines(const gw::AttributionData& d) {
    Lines out{"Attribution changed!"};
    Field(out, "Tracker name: ", d.trackerName);
    Field(out, "Tracker token: ", d.trackerToken);
    Field(out, "Network: ", d.network);
    Field(out, "Campaign: ", d.campaign);
    Field(out, "Adgroup: ", d.adgroup);
    Field(out, "Creative: ", d.creative);
    Field(out, "Click label: ", d.clickLabel);
    Field(out, "ADID: ", d.adid);
    return out;
}

Lines AttributionManager::EventSuccessLines(const gw::EventSuccessData& d) {
    Lines out{"Event tracked successfully!"};
    Field(out, "Message: ", d.message);
    Field(out, "Timestamp: ", d.timestamp);
    Field(out, "Adid: ", d.adid);
    Field(out, "EventToken: ", d.eventToken);
    Field(out, "CallbackId: ", d.callbackId);
    Field(out, "JsonResponse: ", d.jsonResponse);
    return out;
}

Lines AttributionManager::EventFailureLines(const gw::EventFailureData& d) {
    Lines out{"Event tracking failed!"};
    Field(out, "Message: ", d.message);
    Field(out, "Timestamp: ", d.timestamp);
    Field(out, "Adid: ", d.adid);
    Field(out, "EventToken: ", d.eventToken);
    Field(out, "CallbackId: ", d.callbackId);
    Field(out, "JsonResponse: ", d.jsonResponse);
    // WillRetry is a plain bool, so unlike the optional fields it is present in every event
    // failure report and comes last.
    out.push_back(std::string("WillRetry: ") + TrueFalse(d.willRetry));
    return out;
}

Lines AttributionManager::SessionSuccessLines(const gw::SessionSuccessData& d) {
    Lines out{"Session tracked successfully!"};
    Field(out, "Message: ", d.message);
    Field(out, "Timestamp: ", d.timestamp);
    Field(out, "Adid: ", d.adid);
    Field(out, "JsonResponse: ", d.jsonResponse);
    return out;
}

Lines AttributionManager::SessionFailureLines(const gw::SessionFailureData& d) {
    Lines out{"Session tracking failed!"};
    Field(out, "Message: ", d.message);
    Field(out, "Timestamp: ", d.timestamp);
    Field(out, "Adid: ", d.adid);
    Field(out, "JsonResponse: ", d.jsonResponse);
    out.push_back(std::string("WillRetry: ") + TrueFalse(d.willRetry));
    return out;
}

Lines AttributionManager::DeeplinkLines(const std::optional<std::string>& url) {
    Lines out{"Deferred deeplink reported!"};
    // A missing url gets a line of its own instead of being skipped as Field would do, so the
    // report has two lines either way.
    if (url)
        out.push_back("Deeplink URL: " + *url);
    else
        out.push_back("Deeplink URL is null!");
    return out;
}

void AttributionManager::AttributionChangedCallback(const gw::AttributionData& d) {
    LogAll(AttributionLines(d));
}
void AttributionManager::EventSuccessCallback(const gw::EventSuccessData& d) {
    LogAll(EventSuccessLines(d));
}
void AttributionManager::EventFailureCallback(const gw::EventFailureData& d) {
    LogAll(EventFailureLines(d));
}
void AttributionManager::SessionSuccessCallback(const gw::SessionSuccessData& d) {
    LogAll(SessionSuccessLines(d));
}
void AttributionManager::SessionFailureCallback(const gw::SessionFailureData& d) {
    LogAll(SessionFailureLines(d));
}
void AttributionManager::DeferredDeeplinkCallback(const std::optional<std::string>& url) {
    LogAll(DeeplinkLines(url));
}
