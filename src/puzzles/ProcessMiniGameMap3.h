#pragma once
// Mini-game three's hopping object: from the start of the scene it jumps from one random spot to
// another, never the same spot twice in a row, one 3 s hop after another.

#include <queue>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class Renderer;
class Transform;
}  // namespace gw

class ProcessMiniGameMap3 : public gw::Behaviour {
    GW_COMPONENT(ProcessMiniGameMap3, gw::Behaviour);

  public:
    static constexpr float kHopSeconds = 3.0f;

    gw::Transform* Item = nullptr;
    // The spots: a point inside one of their boxes is the next landing.
    std::vector<gw::Renderer*> rends;
    std::queue<int> slots;
    int index = 0;
    // The spot used last.
    int old = -1;

    void Start() override;

    gw::Sequence Hop();
};
