#include "services/ConfigRemote.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/RemoteConfig.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"

using gw::Log;

namespace {

// A remote interval below `least` is refused (logged), so the ad manager keeps its own.
bool Accept(std::int64_t value, std::int64_t least, const char* key) {
    if (value >= least) return true;
    Log::Warning("ConfigRemote: {} is {}, not a valid interval; keeping the current one", key,
                 value);
    return false;
}

}  // namespace

void ConfigRemote::Start() {
    if (!ServicesOf(engine()).platform().online()) {
        Log::Info("Error. Check internet connection!");
        if (ManagerAds::ins) {
            ManagerAds::ins->timeShowAds = kOfflineTimeShowAds;
            ManagerAds::ins->timeRecallConsent = kOfflineTimeRecallConsent;
        }
        return;
    }
    StartSequence(DelayThenFetch());
}

gw::Sequence ConfigRemote::DelayThenFetch() {
    co_await gw::WaitForSeconds(kFetchDelay);
    DelayGetData();
}

void ConfigRemote::DelayGetData() {
    FetchDataAsync();
}

void ConfigRemote::FetchDataAsync() {
    Log::Info("Fetching data...");
    const gw::ServiceTask task =
        ServicesOf(engine()).remoteConfig().FetchAsync(std::chrono::seconds(0));
    task.ContinueWithOnMainThread(
        [self = gw::Ref<ConfigRemote>(this)](const gw::ServiceTask& done) {
            if (self) self->FetchComplete(done);
        });
}

void ConfigRemote::FetchComplete(const gw::ServiceTask& task) {
    gw::RemoteConfig& config = ServicesOf(engine()).remoteConfig();
    const gw::ConfigInfo info = config.Info();
    std::optional<gw::ServiceTask> activation;
    switch (info.lastFetchStatus) {
        case gw::LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
        case gw::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case gw::FetchFailureReason::Throttled:
                    Log::Info("Fetch throttled until {}", gw::FormatUtc(info.throttledEndTime));
                    break;
                case gw::FetchFailureReason::Error:
                    Log::Info("Fetch failed for unknown reason");
                    break;
                case gw::FetchFailureReason::Invalid:
                    break;
            }
            break;
        case gw::LastFetchStatus::Success:
            activation = config.ActivateAsync();
            break;
    }

    if (task.IsCanceled()) {
        Log::Info("Fetch canceled.");
    } else if (task.IsFaulted()) {
        Log::Info("Fetch encountered an error.");
    } else if (task.IsCompleted()) {
        Log::Info("Fetch completed successfully!");
        // The values of this fetch count once they are active: reading them before the
        // activation ends would write the previous run's values (0 on a first start).
        if (!activation) ShowData();
    }
    if (activation) {
        const bool show = task.IsCompletedSuccessfully();
        activation->ContinueWithOnMainThread([self = gw::Ref<ConfigRemote>(this), show,
                                              fetchTime = info.fetchTime](const gw::ServiceTask&) {
            Log::Info("Remote data loaded and ready (last fetch time {}).",
                      gw::FormatUtc(fetchTime));
            if (show && self) self->ShowData();
        });
    }
}

void ConfigRemote::ShowData() {
    gw::RemoteConfig& config = ServicesOf(engine()).remoteConfig();
    const std::int64_t showAds = config.GetLong(kTimeShowAds);
    Log::Info("TimeShowInter: {}", showAds);
    const std::int64_t recall = config.GetLong(kTimeRecallCMP);
    if (!ManagerAds::ins) {
        Log::Warning("ConfigRemote: no ad manager to take the remote values");
        return;
    }
    // No interstitial interval would put an advertisement at every break and, with the
    // countdown on, one every few seconds of play; a key missing from the document reads as 0
    // too. A consent re-check interval of 0 is the ad manager's "never re-check".
    if (Accept(showAds, 1, kTimeShowAds))
        ManagerAds::ins->timeShowAds = static_cast<float>(showAds);
    if (Accept(recall, 0, kTimeRecallCMP))
        ManagerAds::ins->timeRecallConsent = static_cast<float>(recall);
}
