/*
 * Records analytics events in memory and, when a data directory is given, as JSON lines in a file.
 * LogEvent checks the names, then the collection switch, then stamps the time, hands the event to
 * Append for the file and stores it in `events_`. The file is opened on the first event that needs
 * it, and after one failure it is not tried again, while events still reach memory. The dependency
 * check is separate and answers through the scheduler.
 */
#include "engine/services/offline/OfflineAnalytics.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace gw {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

// Without a `clock`, events are stamped by UtcNow. The collection switch starts from the behaviour
// but is kept apart, so changing it later leaves `behaviour_` as it was.
OfflineAnalytics::OfflineAnalytics(ServiceScheduler& scheduler, std::filesystem::path dataDir,
                                   AnalyticsBehaviour behaviour, std::function<std::string()> clock)
    : scheduler_(scheduler),
      dataDir_(std::move(dataDir)),
      behaviour_(behaviour),
      clock_(clock ? std::move(clock) : std::function<std::string()>(&OfflineAnalytics::UtcNow)),
      collectionEnabled_(behaviour.collectionEnabled) {}

OfflineAnalytics::~OfflineAnalytics() = default;

std::string OfflineAnalytics::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The remainder of the milliseconds since the epoch is the part within the second; a remainder
    // of 42 prints as ".042Z" because the format pads to three digits.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buf, ms);
}

// An empty directory gives an empty path, not a bare file name that would point into the working
// directory.
std::filesystem::path OfflineAnalytics::filePath() const {
    return dataDir_.empty() ? std::filesystem::path() : dataDir_ / kFileName;
}

// The status is copied when the check is requested. The weak pointer keeps the callback from
// running after this object is gone, and an empty `onDone` is skipped.
void OfflineAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    std::weak_ptr<char> alive = alive_;
    scheduler_.Post(behaviour_.dependencyCheckSeconds,
                    [alive, status = behaviour_.dependencyStatus, onDone = std::move(onDone)] {
                        if (alive.lock() && onDone) onDone(status);
                    });
}

// Returns false only for a malformed name: "ad_impression" passes, "2x" and "_x" do not. The empty
// test must come before `name[0]`, and the casts are needed because the character functions are
// undefined for negative values.
bool OfflineAnalytics::CheckName(std::string_view name, std::string_view what) {
    const bool valid = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                       });
    if (!valid) {
        Log::Error(
            "Analytics: {} name \"{}\" is not valid (a letter, then letters, digits or "
            "underscores); event refused",
            what, name);
        return false;
    }
    // A name of 40 characters passes quietly; one of 41 is warned about once and still accepted.
    // Event and parameter names share this set.
    if (name.size() > kNameLengthLimit && !longNamesReported_.contains(name)) {
        longNamesReported_.emplace(name);
        Log::Warning(
            "Analytics: {} name \"{}\" is longer than {} characters; a hosted service "
            "would not keep it whole",
            what, name, kNameLengthLimit);
    }
    return true;
}

void OfflineAnalytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

// One bad parameter name refuses the whole event. Names are checked before the collection switch,
// so a refused event is not counted in `dropped_`.
void OfflineAnalytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (!CheckName(name, "event")) return;
    for (const auto& p : parameters)
        if (!CheckName(p.name, "parameter")) return;
    if (!collectionEnabled_) {
        ++dropped_;
        Log::Debug("Analytics: collection is off; \"{}\" dropped", name);
        return;
    }
    LoggedEvent e{std::string(name), std::move(parameters), clock_()};
    // Written before the event is moved into `events_`, since the move empties it.
    Append(e);
    events_.push_back(std::move(e));
}

// Keys keep the order in which they are inserted. If two parameters share a name, the later value
// replaces the earlier one in its place. The dump has no indentation and escapes line breaks
// inside strings, so an event stays on one line.
std::string OfflineAnalytics::ToJsonLine(const LoggedEvent& e) {
    nlohmann::ordered_json j;
    j["name"] = e.name;
    if (!e.parameters.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& p : e.parameters)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        j["params"] = std::move(params);
    }
    j["time"] = e.time;
    // Invalid UTF-8 in a string value is replaced rather than thrown over.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Does nothing without a data directory or after an earlier failure, so the error is logged once
// and not for each event.
void OfflineAnalytics::Append(const LoggedEvent& e) {
    if (dataDir_.empty() || fileFailed_) return;
    if (!out_) {
        EnsureDataDir(dataDir_);
        std::string error;
        const int fd = OpenForAppend(filePath(), error);
        if (fd >= 0) {
            // On success the stream owns the descriptor and closes it; on failure nothing does, so
            // it is closed by hand below.
            out_.reset(::fdopen(fd, "a"));
            if (!out_) {
                // Read before the close, which may change `errno`.
                error = ErrnoText(errno);
                ::close(fd);
            }
        }
        if (!out_) {
            fileFailed_ = true;
            Log::Error("Analytics: cannot open {} ({}); events are kept in memory only",
                       filePath().string(), error);
            return;
        }
    }
    // One flushed line per event: a crash loses at most the line being written.
    const std::string line = ToJsonLine(e) + "\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), out_.get()) == line.size();
    // fwrite may only fill the buffer, so a full disk can show up first at the flush; both results
    // have to be checked.
    if (std::fflush(out_.get()) != 0 || !written) {
        fileFailed_ = true;
        Log::Error("Analytics: writing {} failed; events are kept in memory only",
                   filePath().string());
    }
}

// Oldest first, with repeated names kept.
std::vector<std::string> OfflineAnalytics::names() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

// Counts exact matches among the events in memory, so refused, dropped and cleared ones are left
// out.
int OfflineAnalytics::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const auto& e) { return e.name == name; }));
}

}  // namespace gw
