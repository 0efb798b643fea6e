#pragma once
// A viewpoint the camera brain can show. It is a candidate while it is enabled and its object is
// active; of the candidates, the one activated most recently is live. Its state is its
// transform, or the `follow` target's position plus `followOffset` and a look at `lookAt`.
// With `clearOf` set, the brain keeps the main camera's drawn view of it out of those layers'
// solid geometry (engine/render/CameraClearance.h), held out from its anchor.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace gw {

class CameraBrain;

struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
};

class VirtualCamera : public Component {
    GW_COMPONENT(VirtualCamera, Component);

  public:
    ~VirtualCamera() override;

    // The lens's vertical field of view in degrees.
    float fieldOfView = 60.0f;
    Ref<GameObject> follow;
    Vec3 followOffset{0, 0, 0};
    Ref<GameObject> lookAt;

    // The layers whose solid colliders the drawn view stays out of; none leaves it as it is.
    LayerMask clearOf;
    // The clear point the view is held out from: `clearanceAnchor`'s point `anchorOffset` (in
    // its own axes). Without an anchor, the camera's own position (an arm of no length).
    Ref<GameObject> clearanceAnchor;
    Vec3 anchorOffset{0, 0, 0};

    CameraState State() const;
    // Where `clearanceAnchor` puts the anchor, or `cameraPosition` without one.
    Vec3 AnchorPoint(const Vec3& cameraPosition) const;
    // Order of activation among candidates (higher is more recent); 0 when not a candidate.
    unsigned long long activation() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CameraBrain;
    unsigned long long activation_ = 0;
    CameraBrain* brain_ = nullptr;
};

}  // namespace gw
