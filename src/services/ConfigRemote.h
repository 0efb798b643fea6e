#pragma once
// Fetches the two tuning values of the remote configuration service when its scene starts and
// writes them into the ad manager: the interstitial interval ("Time_Show_Ads") and the consent
// re-check interval ("isTimeRecallCMP"), both in seconds.

#include "engine/core/Component.h"
#include "engine/services/ServiceTask.h"

class ConfigRemote : public gw::Behaviour {
    GW_COMPONENT(ConfigRemote, gw::Behaviour);

  public:
    static constexpr const char* kTimeShowAds = "Time_Show_Ads";
    static constexpr const char* kTimeRecallCMP = "isTimeRecallCMP";
    // What an offline start writes into the ad manager.
    static constexpr float kOfflineTimeShowAds = 10;
    static constexpr float kOfflineTimeRecallConsent = 120;
    // The fetch starts this long after the scene.
    static constexpr float kFetchDelay = 2;

    void Start() override;

    void DelayGetData();
    void FetchDataAsync();
    // Reads both values and writes them into the ad manager (after a successful fetch, once its
    // values are active). An interstitial interval below 1 s and a negative consent interval are
    // logged and the ad manager keeps what it had.
    void ShowData();

  private:
    gw::Sequence DelayThenFetch();
    void FetchComplete(const gw::ServiceTask& task);
};
