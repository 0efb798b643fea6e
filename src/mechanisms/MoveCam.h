#pragma once
// A body pushed toward chapter two's beast whenever it is enabled.

#include "engine/core/Component.h"

namespace gw {
class Rigidbody;
}

class MoveCam : public gw::Behaviour {
    GW_COMPONENT(MoveCam, gw::Behaviour);

  public:
    static constexpr float kForce = 50.0f;

    gw::Rigidbody* Rigidbody = nullptr;

    void OnEnable() override;
};
