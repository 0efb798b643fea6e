#pragma once
// The remote configuration service: tuning values fetched from a server, made active on request
// and read by key. A fetch reports through its task and through the service's last fetch status.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ServiceTask.h"

namespace gw {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* ToString(LastFetchStatus status);
const char* ToString(FetchFailureReason reason);

struct ConfigInfo {
    using Clock = std::chrono::system_clock;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    // Meaningful when the status is Failure.
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // When the last successful fetch happened (epoch before any).
    Clock::time_point fetchTime{};
    // When a throttled service accepts fetches again.
    Clock::time_point throttledEndTime{};
};

// "YYYY-MM-DD HH:MM:SS UTC", for log lines.
std::string FormatUtc(ConfigInfo::Clock::time_point t);

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    // Fetches from the server, using a cached copy younger than `cacheExpiration` (zero: always
    // the server).
    virtual ServiceTask FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    // Makes the last fetched values active; the task's result says whether anything changed.
    virtual ServiceTask ActivateAsync() = 0;
    virtual ConfigInfo Info() const = 0;
    // The active value as a 64-bit integer: 0 for a key never delivered (no defaults are
    // registered) or a value that is not a number; a number beyond the range reads as the
    // nearest end of it, a fraction is cut toward zero.
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    // The active value as text, if the key was delivered.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
};

}  // namespace gw
