#pragma once
// The reload indicator of a fire button: each time it is shown its fill runs from full to empty
// in 3.5 s, and then it hides itself.

#include "engine/core/Component.h"

namespace gw {
class Image;
}

class ReloadBullet : public gw::Behaviour {
    GW_COMPONENT(ReloadBullet, gw::Behaviour);

  public:
    static constexpr float kSeconds = 3.5f;

    gw::Image* ReLoadUi = nullptr;

    void OnEnable() override;
};
