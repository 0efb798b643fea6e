#pragma once
// The shot clock of chapter one's shooting stage: 5 s after it starts it shows 15 on the
// countdown panel and counts down once a second; one second after it has shown 0 the stage ends.
// The fire button stops it.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class TimeLeft : public gw::Behaviour {
    GW_COMPONENT(TimeLeft, gw::Behaviour);

  public:
    static constexpr float kStartDelay = 5;
    static constexpr int kSeconds = 15;

    static TimeLeft* ins;

    // Seconds left on the clock.
    int time = 0;

    void Awake() override;
    void OnDestroy() override;

    void StartTimeFire();
    gw::Sequence SetTimeLeft();
    // Hides the panel, whitens its text and stops every count running here.
    void StopTimeFire();
};
