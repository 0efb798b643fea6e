#pragma once
// The aim marker: a dot at the middle of the screen, where the interaction ray goes. It grows,
// turns the HUD's gold and gets four ticks around it while something looked at can be used (an
// item or a drone pad is selected and its button is shown), so the player sees what the
// interact button would act on. It is hidden while the view ray is stopped with nothing to use
// (the drone's flight, the drone tutorial), and while the pause, game-over and finish screens or
// the first-play tutorial are up.
//
// The component sits on the HUD canvas, which stays active in play, and each frame after the
// ray's own step shows the marker (`AimMarker`) and its ticks (`AimMarkerUse`) to match.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {
class GameObject;
class Image;
}  // namespace gw

class AimMarker : public gw::Behaviour {
    GW_COMPONENT(AimMarker, gw::Behaviour);

  public:
    enum class State { Hidden, Idle, Usable };

    // The dot's side in reference units (its dark rim not counted), at rest and over something
    // that can be used.
    static constexpr float kIdleSize = 8;
    static constexpr float kUsableSize = 14;
    // The rim's width around the dot and the ticks.
    static constexpr float kRim = 2;
    static constexpr gw::Color kRimColor{0.05f, 0.05f, 0.08f, 0.75f};
    static constexpr gw::Color kIdleColor{1, 1, 1, 0.85f};
    static constexpr gw::Color kUsableColor{0.95f, 0.8f, 0.3f, 1};

    // The marker (the dot's rim), the dot inside it and the ticks that frame a usable target.
    gw::GameObject* marker = nullptr;
    gw::Image* dot = nullptr;
    gw::GameObject* useTicks = nullptr;

    void LateUpdate() override;

    // What the marker should show now, read from the HUD, the interaction controller and the ray.
    static State Current();
    State state() const { return state_; }

  private:
    void Show(State s);

    State state_ = State::Hidden;
    bool shownOnce_ = false;
};
