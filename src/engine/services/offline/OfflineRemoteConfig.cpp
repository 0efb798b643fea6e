/*
 * Simulates a remote configuration service on top of a local JSON document. FetchAsync posts a
 * delayed Finish, which checks the network, then the throttle period, then the configured outcome,
 * and on success keeps the document as fetched. ActivateAsync copies the fetched document over the
 * active one, and GetLong and GetString read the active one, so new values show after both steps
 * have run. Overlapping fetches share one status record and a count of those in flight. Posted
 * callbacks hold a weak reference to a member, so they do nothing once the service is destroyed.
 */
#include "engine/services/offline/OfflineRemoteConfig.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw {

const char* ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    // Reached for a value outside the cases above; having no default case lets the compiler warn
    // when an enumerator is added.
    return "?";
}

const char* ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "Invalid";
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
    }
    return "?";
}

std::string FormatUtc(ConfigInfo::Clock::time_point t) {
    const std::time_t tt = ConfigInfo::Clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    // With a four-digit year the text takes 23 characters plus the terminator, so it fits;
    // strftime would leave the contents unspecified if it did not.
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

// The match is exact and case-sensitive, so "Success" gives nullopt. The words are those
// ToString(FetchOutcome) returns; change both together or a value no longer survives the round
// trip.
std::optional<FetchOutcome> ParseFetchOutcome(std::string_view text) {
    if (text == "success") return FetchOutcome::Success;
    if (text == "pending") return FetchOutcome::Pending;
    if (text == "throttled") return FetchOutcome::Throttled;
    if (text == "failed") return FetchOutcome::Failed;
    if (text == "cancelled") return FetchOutcome::Cancelled;
    if (text == "faulted") return FetchOutcome::Faulted;
    return std::nullopt;
}

const char* ToString(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success:
            return "success";
        case FetchOutcome::Pending:
            return "pending";
        case FetchOutcome::Throttled:
            return "throttled";
        case FetchOutcome::Failed:
            return "failed";
        case FetchOutcome::Cancelled:
            return "cancelled";
        case FetchOutcome::Faulted:
            return "faulted";
    }
    return "?";
}

// An empty `clock` is replaced by the real one here, so later code calls it unchecked. An empty
// `online` is kept and counts as online in Finish. The scheduler is held by reference and must
// outlive this object.
OfflineRemoteConfig::OfflineRemoteConfig(ServiceScheduler& scheduler,
                                         RemoteConfigBehaviour behaviour,
                                         std::function<bool()> online,
                                         std::function<Clock::time_point()> clock)
    : scheduler_(scheduler),
      behaviour_(std::move(behaviour)),
      online_(std::move(online)),
      clock_(clock ? std::move(clock) : [] { return Clock::now(); }) {}

ServiceTask OfflineRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    // Counts calls, including those answered from the cached copy below.
    ++fetches_;
    ServiceTask task = ServiceTask::Create(scheduler_);
    const auto now = clock_();
    // Zero or a negative expiration forces a fetch, and hasFetched_ keeps fetchTime from being
    // used before a success has set it. With 3600 seconds, a copy aged 3599 answers and one aged
    // 3600 is fetched again. The cached path leaves the status record alone.
    if (cacheExpiration.count() > 0 && hasFetched_ && now - info_.fetchTime < cacheExpiration) {
        // Young enough: the cached copy answers without asking the server.
        scheduler_.Post(0, [task] { task.Complete(); });
        return task;
    }
    ++inFlight_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // The callback captures `this`, which may be gone when the delay ends; the weak pointer
    // expires with the object and is tested before any member is touched.
    std::weak_ptr<char> alive = alive_;
    scheduler_.Post(behaviour_.fetchDelaySeconds, [this, alive, task] {
        if (alive.lock()) Finish(task);
    });
    return task;
}

void OfflineRemoteConfig::Fail(const ServiceTask& task, FetchFailureReason reason, TaskState how,
                               std::string error) {
    // The status record is updated before the task settles, so code reacting to the task finds the
    // matching status and reason. `error` is used for a fault and dropped for a cancellation.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    if (how == TaskState::Cancelled)
        task.Cancel();
    else
        task.Fault(std::move(error));
}

void OfflineRemoteConfig::Finish(const ServiceTask& task) {
    // This fetch leaves the count first, so that the check at the end sees just the other ones.
    --inFlight_;
    const auto now = clock_();
    // The order decides the reported reason: being offline wins over throttling, and both win over
    // the configured outcome. Neither of these two branches moves the end of the throttle period.
    if (online_ && !online_()) {
        Fail(task, FetchFailureReason::Error, TaskState::Faulted, "network unavailable");
    } else if (now < info_.throttledEndTime) {
        Fail(task, FetchFailureReason::Throttled, TaskState::Faulted, "fetch throttled");
    } else {
        switch (behaviour_.outcome) {
            case FetchOutcome::Throttled:
                // With 3600 seconds set at 10:00, a fetch finishing at 10:59:59 is refused above,
                // while one finishing at 11:00 reaches this switch again.
                info_.throttledEndTime = now + std::chrono::seconds(behaviour_.throttleSeconds);
                Fail(task, FetchFailureReason::Throttled, TaskState::Faulted, "fetch throttled");
                break;
            case FetchOutcome::Failed:
                Fail(task, FetchFailureReason::Error, TaskState::Faulted, "service error");
                break;
            case FetchOutcome::Cancelled:
                Fail(task, FetchFailureReason::Invalid, TaskState::Cancelled, "cancelled");
                break;
            case FetchOutcome::Faulted:
                Fail(task, FetchFailureReason::Invalid, TaskState::Faulted, "fetch faulted");
                break;
            case FetchOutcome::Pending:
                info_.lastFetchStatus = LastFetchStatus::Pending;
                task.Complete();
                // The status is already Pending, so the in-flight check below has nothing to add.
                return;
            case FetchOutcome::Success: {
                const FileText read =
                    read_ ? read_(behaviour_.source) : ReadWholeFile(behaviour_.source);
                if (!read.ok()) {
                    // No configuration file is the normal offline case: the defaults stay.
                    if (read.missing())
                        Log::Info("Remote config: no source {} ({}); the defaults stay",
                                  behaviour_.source.string(), read.problem);
                    else
                        Log::Error("Remote config: cannot read the source {}: {}",
                                   behaviour_.source.string(), read.problem);
                    Fail(task, FetchFailureReason::Error, TaskState::Faulted,
                         read.missing() ? "source missing" : "source unreadable");
                    break;
                }
                // With exceptions turned off, malformed text yields a discarded value, which is
                // not an object and so fails the next test together with valid JSON of another
                // kind, such as an array.
                nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
                if (!doc.is_object()) {
                    Log::Error("Remote config: the source {} is not a JSON object",
                               behaviour_.source.string());
                    Fail(task, FetchFailureReason::Error, TaskState::Faulted, "source invalid");
                    break;
                }
                // Stored apart from active_, so readers keep the old values until activation. A
                // failed fetch does not get here and leaves the last good document and its
                // fetchTime in place.
                fetched_ = std::move(doc);
                hasFetched_ = true;
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.fetchTime = now;
                task.Complete();
                break;
            }
        }
    }
    // Another fetch still in flight keeps the service's status pending.
    if (inFlight_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
}

ServiceTask OfflineRemoteConfig::ActivateAsync() {
    ServiceTask task = ServiceTask::Create(scheduler_);
    std::weak_ptr<char> alive = alive_;
    scheduler_.Post(0, [this, alive, task] {
        if (!alive.lock()) return;
        // Compared when the callback runs, not when activation was requested, so a fetch that
        // finishes in between is included. The task's result says whether values changed:
        // activating the same document twice gives true, then false.
        const bool changed = hasFetched_ && fetched_ != active_;
        if (changed) active_ = fetched_;
        task.Complete(changed);
    });
    return task;
}

// Converts whatever JSON type the key holds: a missing key gives 0 silently, while a value that
// cannot be converted, such as null or "12abc", gives 0 with a warning.
std::int64_t OfflineRemoteConfig::GetLong(std::string_view key) const {
    const auto it = active_.find(key);
    if (it == active_.end()) return 0;
    const nlohmann::json& v = *it;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Beyond the range a huge number stays huge: read as a wrapped integer it would turn
    // negative, and read as 0 it would mean "none".
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
                   ? kMax
                   : static_cast<std::int64_t>(v.get<std::uint64_t>());
    // The unsigned test has to come first, because is_number_integer is also true for unsigned
    // values and this read would wrap those above the signed maximum.
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isnan(d)) return 0;
        // 2^63 is the first double past the range on either side.
        if (d >= 9223372036854775808.0) return kMax;
        if (d < -9223372036854775808.0) return kMin;
        // In range by now, so the cast is defined; it truncates toward zero, making 2.9 into 2 and
        // -2.9 into -2.
        return static_cast<std::int64_t>(d);
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        std::int64_t out = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole string must be consumed and fit the type: "42" gives 42, while "42 ", "+42"
        // and an overflowing number fall through to the warning.
        if (ec == std::errc() && end == s.data() + s.size()) return out;
    }
    Log::Warning("Remote config: \"{}\" is not an integer; read as 0", key);
    return 0;
}

std::optional<std::string> OfflineRemoteConfig::GetString(std::string_view key) const {
    const auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    // Strings come back without quotes; other types come back as their JSON text, so 5 gives "5"
    // and true gives "true".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace gw
