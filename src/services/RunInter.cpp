/*
 * Paces interstitial requests in one of two modes, chosen in `Start` by the announcer setting.
 * Without the announcer, `Update` only runs the interval down and a call to `RunInterIn` spends
 * it. With it, `Update` itself starts an on-screen countdown at the end of each interval, and
 * `ShowInterAds` makes the request. Both modes share `timeRun`, the seconds left.
 */
#include "services/RunInter.h"

#include <string>

#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"

RunInter* RunInter::ins = nullptr;

void RunInter::Awake() {
    ins = this;
}

void RunInter::OnDestroy() {
    // A newer instance may have taken `ins` over in `Awake`; its pointer must survive this one's
    // end.
    if (ins == this) ins = nullptr;
}

void RunInter::Start() {
    checkRun = true;
    CheckShowPopUp = true;
    timeRemote = Interval();
    // Zero lets the first `RunInterIn` request at once.
    timeRun = 0;
    actions.clear();
    actions.emplace(ConstName::English, [this](int t) { FncEnglish(t); });
    actions.emplace(ConstName::Vietnamese, [this](int t) { FncVietnamese(t); });
    actions.emplace(ConstName::Spanish, [this](int t) { FncSpanish(t); });
    actions.emplace(ConstName::Portuguese, [this](int t) { FncPortuguese(t); });
    actions.emplace(ConstName::Indonesian, [this](int t) { FncIndonesian(t); });
    actions.emplace(ConstName::Russian, [this](int t) { FncRussian(t); });

    if (ServicesOf(engine()).settings().pacing.announcer) {
        // Released, the announcer would fire on the first frame; the player gets one interval
        // of play first.
        CheckShowPopUp = false;
        timeRun = timeRemote;
    }
}

void RunInter::Update() {
    const float dt = engine().time().deltaTime;
    // Nothing counts down here until `RunInterIn` has been called once.
    if (CheckFirst && CheckShowPopUp && timeRun > 0) {
        timeRun -= dt;
    } else if (!CheckShowPopUp && !CheckShowAds && checkRun) {
        timeRun -= dt;
        if (timeRun <= 0) {
            StartSequence(ShowInterAds(kAnnouncerSeconds));
            // Keeps the next frames from starting a second countdown while this one runs.
            CheckShowAds = true;
            if (ShowInter)
                ShowInter->SetActive(true);
            else
                gw::Log::Warning("RunInter: the countdown overlay is not set");
        }
    }
}

void RunInter::RunInterIn() {
    CheckFirst = true;
    if (timeRun <= 0) {
        RequestInterstitial();
        // The interval is spent even if no ad was ready. With 10 seconds, a call 4 seconds later
        // does nothing. It is read afresh here, whereas the announcer reuses the value `Start`
        // stored.
        timeRun = Interval();
    }
}

// Each step writes one number, waits a second, then starts the next step as a new sequence. From 3
// it writes 3, 2, 1, 0 and requests after about four seconds.
gw::Sequence RunInter::ShowInterAds(int time) {
    const std::string language = Pref::GetLanguage(engine());
    // A language without an entry leaves the text unchanged, but the countdown still runs.
    if (const auto it = actions.find(language); it != actions.end() && it->second) it->second(time);
    co_await gw::WaitForSeconds(1);
    if (time <= 0) {
        RequestInterstitial();
        HideOverlay();
        CheckShowAds = false;
        timeRun = timeRemote;
    } else if (checkRun) {
        StartSequence(ShowInterAds(time - 1));
    } else {
        // Cancelled: the overlay goes without a request.
        HideOverlay();
        // Re-arms `Update`, which counts only while this is set.
        checkRun = true;
        CheckShowAds = false;
        timeRun = timeRemote;
    }
}

void RunInter::FncEnglish(int time) {
    Write("ADS IN ", time);
}
void RunInter::FncVietnamese(int time) {
    Write("QUẢNG CÁO TRONG ", time);
}
void RunInter::FncSpanish(int time) {
    Write("ANUNCIOS EN ", time);
}
void RunInter::FncPortuguese(int time) {
    Write("ANÚNCIOS EM ", time);
}
void RunInter::FncIndonesian(int time) {
    Write("IKLAN DI ", time);
}
void RunInter::FncRussian(int time) {
    Write("РЕКЛАМА В ", time);
}

void RunInter::Write(const char* prefix, int time) {
    if (!TimRunTxt) {
        gw::Log::Warning("RunInter: the countdown text is not set");
        return;
    }
    TimRunTxt->SetText(std::string(prefix) + std::to_string(time));
}

void RunInter::RequestInterstitial() {
    if (ManagerAds::ins)
        ManagerAds::ins->ShowInterstitial();
    else
        gw::Log::Warning("RunInter: no ad manager; the interstitial request is dropped");
}

void RunInter::HideOverlay() {
    if (ShowInter) ShowInter->SetActive(false);
}

float RunInter::Interval() const {
    return ManagerAds::ins ? ManagerAds::ins->timeShowAds : 10.0f;
}
