#pragma once
// One of the sheriff's two proximity sensors, moving with him. The inner sensor (`In`) notices
// the player coming back and lets him walk on; the outer one notices the player falling behind
// and stops him. After each turn one of them caused, both rest for 3 s (the length of a turn),
// still recording the player's coming and going, which the ends of the turns then settle.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class ComeHereAu;
class ProccessSheriff;

class ProccessInteracBot : public gw::Behaviour {
    GW_COMPONENT(ProccessInteracBot, gw::Behaviour);

  public:
    static constexpr float kRestSeconds = 3.0f;
    static constexpr float kCallResumeSeconds = 0.6f;

    ProccessSheriff* ps = nullptr;
    // The sheriff's calls, silenced when the player comes back; may be empty.
    ::ComeHereAu* ComeHereAu = nullptr;
    // True for the inner sensor, false for the outer one.
    bool In = false;
    // The sensor may turn the sheriff.
    bool checkProccess = true;

    void OnEnable() override;
    void OnTriggerEnter(gw::Collider& other) override;
    void OnTriggerExit(gw::Collider& other) override;

    void TimeDelay();

  private:
    void Rest();
    gw::Sequence TimeDelayLater(float time);
};
