#pragma once
// A full-screen look over the camera's picture, on while the component is enabled and its
// object active. Only state: the desktop renderer draws it over the main camera's view.

#include "engine/core/Component.h"

namespace gw {

enum class CameraFilterLook {
    NightVision,    // green, grainy, bright
    OldTelevision,  // scan lines, noise, vignette
};

class CameraFilterEffect : public Component {
    GW_COMPONENT(CameraFilterEffect, Component);

  public:
    explicit CameraFilterEffect(CameraFilterLook look = CameraFilterLook::NightVision);

    CameraFilterLook look;
    float intensity = 1.0f;  // 0 (none) to 1 (full)

    // The look is shown now.
    bool isShown() const { return isActiveAndEnabled(); }
};

}  // namespace gw
