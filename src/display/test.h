#pragma once
// A development aid: each time its object is enabled, sends the navigation agent `agent` toward
// the current position of `a`. Drop it on an agent to watch it path to a marker.

#include "engine/core/Component.h"

namespace gw {
class NavMeshAgent;
class Transform;
}  // namespace gw

class test : public gw::Behaviour {
    GW_COMPONENT(test, gw::Behaviour);

  public:
    gw::NavMeshAgent* agent = nullptr;
    gw::Transform* a = nullptr;

    void OnEnable() override;
};
