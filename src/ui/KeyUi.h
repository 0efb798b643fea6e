#pragma once
// A pickup icon: each time its object is activated it pops up in the middle of its parent, grows,
// then flies to its slot on the HUD and disappears (1.05 s in all). Activating it again while it
// flies changes nothing; the next activation after it has gone starts a new flight.

#include "engine/core/Component.h"

namespace gw {
class Transform;
}

class KeyUi : public gw::Behaviour {
    GW_COMPONENT(KeyUi, gw::Behaviour);

  public:
    static constexpr float kPopScale = 1.7f;
    static constexpr float kPopTime = 0.7f;
    static constexpr float kShrinkTime = 0.8f;
    static constexpr float kFlyTime = 0.35f;

    // The HUD slot the icon flies to.
    gw::Transform* target = nullptr;

    void OnEnable() override;

    void DisPlayKey();
};
