// The buttons of the reward popup and of the rating popup, and the popup timing. They live on
// `EventUi` because the HUD binds every button to that one object.

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/AnalyticsSet.h"
#include "services/ManagerAds.h"
#include "services/ShowRate.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace {

constexpr float kDoubleShotSpacing = 8;
constexpr float kRateRetryTime = 480;
// The ad manager's own default, for a scene run without one.
constexpr float kDefaultInterstitialInterval = 10;

void PlayButtonClick() {
    if (AudioManagers::Ins)
        AudioManagers::Ins->SetSfx(AudioManagers::Ins->ButtonClick, 1);
    else
        gw::Log::Warning("EventUi: no audio hub for the button click");
}

}  // namespace

// Lets time run again and withdraws a pause that is still pending, which could otherwise stop the
// game after the popup has gone. The parameterless `PopUpmanager::SetPopUp` forgets the gift as
// well as closing.
void EventUi::ClosedPopup() {
    engine().time().timeScale = 1;
    if (UiManager::ins) UiManager::ins->CancelPendingPause();
    if (CheckShow) StartSequence(CheckShowInter());
    if (PopUpmanager::Instance)
        PopUpmanager::Instance->SetPopUp();
    else
        gw::Log::Warning("EventUi: no popup layer to close");
    PlayButtonClick();
}

void EventUi::WatchAdsPopUp() {
    PlayButtonClick();
    if (!ManagerAds::ins) {
        gw::Log::Warning("EventUi: no ad manager; the popup stays");
        return;
    }
    ManagerAds::ins->ShowRewarded(*this, [this](bool earned) {
        // A video that was not earned changes nothing here: the time scale stays as it is and the
        // popup keeps its gift.
        if (!earned) return;
        engine().time().timeScale = 1;
        if (UiManager::ins) UiManager::ins->CancelPendingPause();
        if (PopUpmanager::Instance) PopUpmanager::Instance->WatchAds();
        if (ShowRate::ins) ShowRate::ins->SetReward();
    });
}

// `gift` is taken by value because the sequence uses it after the wait, when the caller's string
// may already be gone.
gw::Sequence EventUi::startPopUp(int id, std::string gift, float time) {
    co_await gw::WaitForSeconds(time);
    if (UiManager::ins)
        UiManager::ins->SetPopUp(id, gift);
    else
        gw::Log::Warning("EventUi: no HUD for popup {}", id);
}

gw::Sequence EventUi::DelayPopUp() {
    co_await gw::WaitForSeconds(kDoubleShotSpacing);
    checkDelay = false;
}

gw::Sequence EventUi::CheckShowInter() {
    // The interval runs whether or not an interstitial could be shown.
    float interval = kDefaultInterstitialInterval;
    if (ManagerAds::ins) {
        ManagerAds::ins->ShowInterstitial();
        interval = ManagerAds::ins->timeShowAds;
    } else {
        gw::Log::Warning("EventUi: no ad manager for the interstitial");
    }
    // Stays down for the whole interval, so `ClosedPopup` starts no second sequence meanwhile.
    // With `timeShowAds` at 30, a popup closed 20 s later asks for no interstitial, while one
    // closed after the 30 s does.
    CheckShow = false;
    co_await gw::WaitForSeconds(interval);
    CheckShow = true;
}

// Keeps the choice in `rate`, which `Btn_Close` reports later; nothing is stored at this point.
void EventUi::Rate(int stars) {
    rate = stars;
    if (UiManager::ins)
        UiManager::ins->SetRate(stars);
    else
        gw::Log::Warning("EventUi: no HUD for the rating popup");
}

void EventUi::Btn_MaybeLate() {
    if (UiManager::ins) UiManager::ins->SetPopUpRate(false);
    if (ShowRate::ins)
        ShowRate::ins->StartTimeRate(kRateRetryTime, false);
    else
        gw::Log::Warning("EventUi: no rating timer to restart");
}

// The stored value is 1 whatever number of stars was chosen; the number itself goes into the
// analytics call.
void EventUi::Btn_Close() {
    Pref::SetRate(engine(), 1);
    if (UiManager::ins) UiManager::ins->SetPopUpRate(false);
    AnalyticsSet::SetRateLog(engine(), rate);
}
