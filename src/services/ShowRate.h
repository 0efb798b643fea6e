#pragma once
// When the game offers the rating popup: a play-time timer (game time, so it stands still while
// the game is paused) and a count of rewarded videos watched to the end. The popup itself and its
// buttons belong to the HUD (`UiManager`) and the button handler (`EventUi`).

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class ShowRate : public gw::Behaviour {
    GW_COMPONENT(ShowRate, gw::Behaviour);

  public:
    // Timer and video count of a scene start in a run that has not offered the popup yet, and of
    // every later case.
    static constexpr float kFirstTime = 300;
    static constexpr int kFirstReward = 4;
    static constexpr float kLaterTime = 480;
    static constexpr int kLaterReward = 5;

    static ShowRate* ins;

    // Rewarded videos still to watch before the next offer.
    int showReWard = kLaterReward;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One rewarded video was watched to the end.
    void SetReward();
    // (Re)starts the timer; with `checkFirst` false it first stops the running one and resets the
    // video count.
    void StartTimeRate(float time, bool checkFirst);
    void StopTimeRate();
    void ResetData();

  private:
    gw::Sequence TimeRate(float time);
};
