#pragma once
// Fits a group of world-space panels to the screen's aspect. The object itself is scaled by the
// aspect ratio r (wider screens grow it) when it wakes; its direct children can then be blended
// back toward the reference size by `match`, which an animation or the scene drives:
// each child gets `currentScale` x clamp(r - match x |r - 1/r|, 0, 1). A `match` of 0 leaves the
// children alone; the children are rescaled only when `match` changes, not every frame.
//
// Unlike the engine's canvas scaler this one works on transforms, so it serves objects that are
// not UI canvases. The fit is computed again whenever the screen size changes; the children then
// follow the new ratio at the `match` they last had.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace HelperDev {

class CanvasScaler : public gw::Behaviour {
    GW_COMPONENT(CanvasScaler, gw::Behaviour);

  public:
    float baseWidth = 1280;
    float baseHeight = 720;
    // r, 1 / r and |r - 1/r| of the last fit.
    float ratio = 0;
    float ratioChild = 0;
    float step = 0;
    gw::Vec3 currentScale{1, 1, 1};
    // The children's blend, in [0, 1]; 0 means the blend is not in use.
    float match = 0;
    // The last `match` applied to the children.
    float oldMatch = 0;

    CanvasScaler() = default;
    void Awake() override;
    void Update() override;

    // Computes the ratios for the engine's current screen and scales this object.
    void Fit();
    // The children's factor for the current ratios and `match`.
    float ChildFactor() const;

  private:
    void ScaleChildren();

    gw::Vec2 fittedScreen_{0, 0};
    bool refitChildren_ = false;
};

}  // namespace HelperDev
