#pragma once
// What a balloon carries: when the balloon bursts it flies into its landing area. A bomb (the
// default) ends the game with an explosion once it lands.

#include "engine/core/Component.h"

namespace gw {
class Renderer;
class Rigidbody;
}  // namespace gw

class FlyItem : public gw::Behaviour {
    GW_COMPONENT(FlyItem, gw::Behaviour);

  public:
    static constexpr float kFlySeconds = 1.0f;

    // The area it flies into.
    gw::Renderer* Renderer = nullptr;
    gw::Rigidbody* Rigidbody = nullptr;
    bool IsBom = true;

    void Fly();

  private:
    void Explode();
    bool flying_ = false;
};
