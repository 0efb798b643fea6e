#pragma once
// A viewpoint the camera brain can show. It is a candidate while it is enabled and its object is
// active; of the candidates, the one activated most recently is live. Its state is its
// transform, or the `follow` target's position plus `followOffset` and a look at `lookAt`.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace gw {

class CameraBrain;

struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
};

class VirtualCamera : public Component {
  public:
    VirtualCamera();
    ~VirtualCamera() override;

    // The lens's vertical field of view in degrees.
    float fieldOfView = 60.0f;
    Ref<GameObject> follow;
    Vec3 followOffset{0, 0, 0};
    Ref<GameObject> lookAt;

    CameraState State() const;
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
