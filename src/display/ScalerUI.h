#pragma once
// Chooses which side of the screen a HUD canvas follows. Screens at least as wide as the
// reference (16:9 against 1280 x 720) fit the height, so the HUD keeps its size and gains room
// at the sides; narrower screens (4:3 tablets) fit the width, so nothing is cut off at the edges.
//
// The choice is made when the canvas wakes and again whenever the screen size changes, since a
// desktop window can be resized at any moment.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {
class CanvasScaler;
}

class ScalerUI : public gw::Behaviour {
    GW_COMPONENT(ScalerUI, gw::Behaviour);

  public:
    float baseWidth = 1280;
    float baseHeight = 720;
    // The canvas scaler on the same object, found when the object wakes.
    gw::CanvasScaler* scaler = nullptr;
    // The match that was applied: 1 follows the height, 0 the width.
    float ratio = 0;

    ScalerUI() = default;
    void Awake() override;
    void Update() override;

    // Computes the fit for the engine's current screen.
    void Fit();
    // The match for a screen of `screen` pixels against this reference: 1 or 0; none when either
    // has no area.
    std::optional<float> MatchFor(gw::Vec2 screen) const;

  private:
    gw::Vec2 fittedScreen_{0, 0};
};
