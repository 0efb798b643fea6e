#pragma once
// Shakes the camera it sits on for enemy attacks: 2 s, strength 2, easing in and out.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraShake : public gw::Behaviour {
    GW_COMPONENT(CameraShake, gw::Behaviour);

  public:
    static CameraShake* instance;

    gw::Vec3 vec1{0, 0, 0};
    gw::Vec3 vec2{0, 0, 0};

    void Awake() override;
    void OnDestroy() override;

    void ShakeCamera();
};
