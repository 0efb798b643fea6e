#pragma once
// Frame clock of the engine. Game time is scaled by `timeScale`; real time is not.

namespace gw {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame never runs more physics steps than fit in this much game time.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0;  // scaled; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0;
    double time = 0;          // game time at the start of this frame
    double unscaledTime = 0;  // real time at the start of this frame
    double fixedTime = 0;     // game time of the last physics step
    float timeScale = 1;
    float fixedDeltaTime = kFixedDeltaTime;
    unsigned long long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace gw
