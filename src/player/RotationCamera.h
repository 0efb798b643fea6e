#pragma once
// A plain drag handler that turns a transform: yaw and pitch follow the accumulated drag (a
// fifth of a degree per pixel), relative to the orientation the transform had when the scene
// started. An alternative to `SetCamControl` for screens that turn a model.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace gw {
class Transform;
}

class RotationCamera : public gw::Behaviour, public gw::IDragHandler {
    GW_COMPONENT(RotationCamera, gw::Behaviour);

  public:
    gw::Transform* playerTransform = nullptr;
    // Accumulated horizontal and vertical drag, pixels / 5.
    float delta = 0;
    float delta2 = 0;

    void Start() override;
    void OnDrag(const gw::PointerEventData& e) override;

  private:
    gw::Vec2 base_{0, 0};  // pitch and yaw at the start
};
