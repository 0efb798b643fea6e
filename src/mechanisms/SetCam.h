#pragma once
// A camera mark placed in the levels: a delay and a point. Nothing reads it at run time; it
// documents a viewpoint for the level's author.

#include "engine/core/Component.h"

namespace gw {
class Transform;
}

class SetCam : public gw::Behaviour {
    GW_COMPONENT(SetCam, gw::Behaviour);

  public:
    float timeDelay = 0;
    gw::Transform* target = nullptr;
};
