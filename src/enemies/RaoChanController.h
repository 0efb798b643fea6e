#pragma once
// The fence the buffalo rams on its way in: it bends and is knocked aside.

#include "engine/core/Component.h"

namespace gw {
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace gw

class RaoChanController : public gw::Behaviour {
    GW_COMPONENT(RaoChanController, gw::Behaviour);

  public:
    gw::Rigidbody* rbs = nullptr;
    // Blend shape 0 bends the fence.
    gw::SkinnedMeshRenderer* SkinnedMeshRenderer = nullptr;

    void SetAttackCua();
};
