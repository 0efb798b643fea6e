#pragma once
// Analytics kept on this machine: every event is appended as one JSON line to `analytics.jsonl`
// in the data directory and kept in memory for tests:
//
//   {"name":"ad_impression","params":{"ad_platform":"...","value":0.004},"time":"2026-...Z"}
//
// "params" is present only for events with parameters and keeps their order; "time" is the UTC
// wall-clock time with milliseconds. An event name must start with a letter and hold only
// letters, digits and underscores, else the event is refused and logged (as the real service
// refuses it); names longer than 40 characters are kept but reported once, since a hosted service
// would cut or drop them.
//
// The file is opened as the log is: mode 0600, close-on-exec, and never through a link planted at
// its name (a link there leaves the events in memory only, with an error logged).

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/ServiceScheduler.h"

namespace gw {

struct AnalyticsBehaviour {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    float dependencyCheckSeconds = 0.2f;
    // Collection is on from the start, as with the hosted service; the game may switch it.
    bool collectionEnabled = true;
};

struct LoggedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    std::string time;
};

class OfflineAnalytics final : public Analytics {
  public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::size_t kNameLengthLimit = 40;

    // `dataDir` empty: memory only. `clock` gives the wall-clock time written with each event.
    OfflineAnalytics(ServiceScheduler& scheduler, std::filesystem::path dataDir,
                     AnalyticsBehaviour behaviour = {}, std::function<std::string()> clock = {});
    ~OfflineAnalytics() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;

    const std::vector<LoggedEvent>& events() const { return events_; }
    std::vector<std::string> names() const;
    int Count(std::string_view name) const;
    void ClearEvents() { events_.clear(); }
    bool collectionEnabled() const { return collectionEnabled_; }
    int droppedWhileDisabled() const { return dropped_; }
    std::filesystem::path filePath() const;

    // The JSON line written for `e` (without the newline).
    static std::string ToJsonLine(const LoggedEvent& e);
    // "YYYY-MM-DDTHH:MM:SS.mmmZ" for now.
    static std::string UtcNow();

  private:
    bool CheckName(std::string_view name, std::string_view what);
    void Append(const LoggedEvent& e);

    ServiceScheduler& scheduler_;
    std::filesystem::path dataDir_;
    AnalyticsBehaviour behaviour_;
    std::function<std::string()> clock_;
    bool collectionEnabled_;
    std::vector<LoggedEvent> events_;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> out_;
    bool fileFailed_ = false;
    int dropped_ = 0;
    std::set<std::string, std::less<>> longNamesReported_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace gw
