#pragma once
// An animated lock: when it opens, its lock object is hidden and the animation plays.

#include "engine/core/Component.h"

namespace gw {
class Animator;
class GameObject;
class Transform;
}  // namespace gw

class ProccessItem : public gw::Behaviour {
    GW_COMPONENT(ProccessItem, gw::Behaviour);

  public:
    gw::Animator* animator = nullptr;
    gw::GameObject* Lock = nullptr;

    gw::Transform& SetAni(int status);
};
