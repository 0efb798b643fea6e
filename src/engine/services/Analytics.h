#pragma once
// The analytics service: named events, some with parameters. Logging never fails visibly; the
// caller goes on at once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    // Checks (and repairs where it can) what the service needs on this device. `onDone` may run
    // on a worker thread with a real service; it should only switch collection on and log.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    // Parameters keep their order.
    virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) = 0;
};

}  // namespace gw
