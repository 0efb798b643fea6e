#pragma once
// The game scene's interstitial pacing: a gate that asks for an interstitial at most once per
// interval, and an on-screen countdown ("ADS IN 3", 2, 1, 0) that ends in a request.
//
// The gate (`RunInterIn`) is for scene events: the first call asks at once, later calls ask only
// once `ManagerAds::timeShowAds` seconds of play have passed since the last request.
//
// The countdown announcer is off by default: play is interrupted only when the player leaves a
// game or closes a reward popup. A build that wants interstitials during play switches it on with
// the setting `pacing.announcer`; the countdown then starts after every `timeRemote` seconds of
// play (the first one interval after the scene starts), counts from 3 and asks. See
// docs/pacing.md.

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class GameObject;
class Text;
}  // namespace gw

class RunInter : public gw::Behaviour {
    GW_COMPONENT(RunInter, gw::Behaviour);

  public:
    using Writer = std::function<void(int)>;

    static RunInter* ins;

    // The seconds the automatic announcer counts down from.
    static constexpr int kAnnouncerSeconds = 3;

    // The gate has been used once; from then on `timeRun` counts down.
    bool CheckFirst = false;
    // The announcer may go on to the next number.
    bool checkRun = true;
    // Seconds of play until the next interstitial may be asked for.
    float timeRun = 0;
    // The announcer is on screen.
    bool CheckShowAds = false;
    // Holds the automatic announcer back and lets the gate's interval run; released at start
    // when the build switches the announcer on.
    bool CheckShowPopUp = true;
    // The interval after an announcer run; the ad manager's interval when the scene starts.
    float timeRemote = 10;
    // The countdown overlay and its text.
    gw::GameObject* ShowInter = nullptr;
    gw::Text* TimRunTxt = nullptr;
    // Language name -> countdown writer.
    std::unordered_map<std::string, Writer> actions;
    bool CheckRunInter = false;

    RunInter() = default;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The gate.
    void RunInterIn();
    // The countdown: writes `time`, waits a second, then counts on or asks for the interstitial.
    gw::Sequence ShowInterAds(int time);

    void FncEnglish(int time);
    void FncVietnamese(int time);
    void FncSpanish(int time);
    void FncPortuguese(int time);
    void FncIndonesian(int time);
    void FncRussian(int time);

  private:
    void Write(const char* prefix, int time);
    void RequestInterstitial();
    void HideOverlay();
    float Interval() const;
};
