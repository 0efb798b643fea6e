/*
 * Offers the rating popup on whichever comes first, a timer sequence or a countdown of rewarded
 * videos. Both paths end in the same HUD call, and without a HUD the offer is only logged. The
 * video path also checks the stored rating first; the timer path does not.
 */
#include "services/ShowRate.h"

#include "boot/Pref.h"
#include "engine/core/Log.h"
#include "ui/UiManager.h"

ShowRate* ShowRate::ins = nullptr;

void ShowRate::Awake() {
    ins = this;
}

void ShowRate::OnDestroy() {
    // The check keeps an older component's destruction from clearing a newer instance.
    if (ins == this) ins = nullptr;
}

void ShowRate::Start() {
    // A run that has already offered the popup waits longer before offering it again.
    if (Pref::GetShowRate(engine()) == 1) {
        showReWard = kLaterReward;
        StartTimeRate(kLaterTime, true);
    } else {
        showReWard = kFirstReward;
        StartTimeRate(kFirstTime, true);
    }
}

void ShowRate::SetReward() {
    // From 4, the fourth call brings the count to 0 and offers the popup; the next offer then
    // takes 5.
    showReWard -= 1;
    if (showReWard > 0) return;
    if (Pref::GetRate(engine()) != 0) return;
    showReWard = kLaterReward;
    if (UiManager::ins)
        UiManager::ins->SetRatePopUpStart();
    else
        gw::Log::Warning("ShowRate: no HUD to offer the rating popup");
}

void ShowRate::StartTimeRate(float time, bool checkFirst) {
    if (!checkFirst) {
        StopTimeRate();
        showReWard = kLaterReward;
    }
    StartSequence(TimeRate(time));
}

void ShowRate::StopTimeRate() {
    // Every timer started here, including one started beside another with `checkFirst`.
    StopAllSequences();
}

void ShowRate::ResetData() {
    StopTimeRate();
    showReWard = kLaterReward;
}

gw::Sequence ShowRate::TimeRate(float time) {
    co_await gw::WaitForSeconds(time);
    if (UiManager::ins)
        UiManager::ins->SetRatePopUpStart();
    else
        gw::Log::Warning("ShowRate: no HUD to offer the rating popup");
}
