#pragma once
// A pulsing outline glow on an interactable object, so the player notices it: the inner glow
// rises to 1 and falls back to 0 frame by frame, after a random pause of up to 0.5 s.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class OutlineHighlight;
}

class InterGlow : public gw::Behaviour {
    GW_COMPONENT(InterGlow, gw::Behaviour);

  public:
    static constexpr float kMaxPause = 0.5f;

    gw::OutlineHighlight* highlightEffect = nullptr;

    void Start() override;

    // The looping tweened glow, an alternative to the frame-by-frame pulse.
    void RunGlow();

  private:
    gw::Sequence Pulse();
};
