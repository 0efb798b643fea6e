#pragma once
// The tank of healing water: each finished press raises it by a tenth; the sixth press ends the
// puzzle (save point 10, mission 11, the win button presented to the drone), and the drone's
// press on that button fills it and starts the finale.

#include "engine/core/Component.h"

class WaterHeal : public gw::Behaviour {
    GW_COMPONENT(WaterHeal, gw::Behaviour);

  public:
    static constexpr int kPresses = 6;
    static constexpr float kStep = 0.1f;

    // The water's vertical scale.
    float i = 0;
    // Presses so far.
    int index = 0;

    // One more press.
    void SetScale();
    // The height of the restored presses.
    void SetDataSacle();
    // The drone pressed the win button: the tank fills, then the finale.
    void SetScaleFinish();

  private:
    void TweenTo(float y, float seconds);
    // Mission 11, the win sound, the camera and the win button for the drone.
    void PresentWin();
};
