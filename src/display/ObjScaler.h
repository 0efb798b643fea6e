#pragma once
// Scales a world object with the screen's aspect: on a screen wider than the reference the
// object grows by the same factor, on a narrower one it shrinks, so that framing authored at
// 16:9 still holds. `currentScale` is the object's scale at 16:9 and must be set by the scene;
// it starts at zero.
//
// The fit is computed when the object wakes and again whenever the screen size changes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ObjScaler : public gw::Behaviour {
    GW_COMPONENT(ObjScaler, gw::Behaviour);

  public:
    float baseWidth = 1280;
    float baseHeight = 720;
    // The aspect ratio last applied.
    float ratio = 0;
    // The unscaled local scale.
    gw::Vec3 currentScale{0, 0, 0};

    ObjScaler() = default;
    void Awake() override;
    void Update() override;

    void Fit();

  private:
    gw::Vec2 fittedScreen_{0, 0};
};
