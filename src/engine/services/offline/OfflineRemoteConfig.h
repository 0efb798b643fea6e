#pragma once
// Remote configuration read from a JSON document on disk (an object of key → value), with the
// fetch outcome chosen by settings or a test. A fetch answers after `fetchDelaySeconds` of real
// time; while it is in flight the last fetch status is Pending. Outcomes:
//   success   - the document is read; status Success; the task completes. A missing or invalid
//               document fails the fetch instead (status Failure/Error, task faulted), logged
//               with the file's name.
//   pending   - the task completes but the status stays Pending (the service's answer to this
//               call has not settled, as when another fetch overtakes it).
//   throttled - status Failure/Throttled until `throttleSeconds` from now; the task faults, and
//               every fetch in that period is throttled too.
//   failed    - status Failure/Error (a service error); the task faults.
//   cancelled - status Failure/Invalid; the task is cancelled.
//   faulted   - status Failure/Invalid; the task faults.
// Without a network every fetch fails with Failure/Error.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/DataFile.h"
#include "engine/services/RemoteConfig.h"

namespace gw {

enum class FetchOutcome { Success, Pending, Throttled, Failed, Cancelled, Faulted };
std::optional<FetchOutcome> ParseFetchOutcome(std::string_view text);
const char* ToString(FetchOutcome outcome);

struct RemoteConfigBehaviour {
    std::filesystem::path source;
    FetchOutcome outcome = FetchOutcome::Success;
    float fetchDelaySeconds = 0.5f;
    int throttleSeconds = 3600;
};

class OfflineRemoteConfig final : public RemoteConfig {
  public:
    using Clock = ConfigInfo::Clock;

    OfflineRemoteConfig(ServiceScheduler& scheduler, RemoteConfigBehaviour behaviour,
                        std::function<bool()> online = {},
                        std::function<Clock::time_point()> clock = {});

    ServiceTask FetchAsync(std::chrono::seconds cacheExpiration) override;
    ServiceTask ActivateAsync() override;
    ConfigInfo Info() const override { return info_; }
    std::int64_t GetLong(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;

    RemoteConfigBehaviour& behaviour() { return behaviour_; }
    // How the document is read when a fetch completes; none: the file itself. A recorded
    // session keeps each answer, and its replay hands the same answers back.
    using Reader = std::function<FileText(const std::filesystem::path&)>;
    void SetReader(Reader read) { read_ = std::move(read); }
    int fetchCount() const { return fetches_; }

  private:
    void Finish(const ServiceTask& task);
    void Fail(const ServiceTask& task, FetchFailureReason reason, TaskState how, std::string error);

    ServiceScheduler& scheduler_;
    RemoteConfigBehaviour behaviour_;
    std::function<bool()> online_;
    std::function<Clock::time_point()> clock_;
    Reader read_;
    ConfigInfo info_;
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    bool hasFetched_ = false;
    int inFlight_ = 0;
    int fetches_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace gw
