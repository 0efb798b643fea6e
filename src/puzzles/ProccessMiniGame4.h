#pragma once
// Mini-game four, the balloon gallery: once started the balloons move along their paths, and
// every 3 s all of them change their motion together (a short jerk back, a speed-up toward 8 or
// a slow-down toward 5). Leaving pauses them where they are; the next entry resumes them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class MoveItemGame4;

class ProccessMiniGame4 : public gw::Behaviour {
    GW_COMPONENT(ProccessMiniGame4, gw::Behaviour);

  public:
    static constexpr float kChangeEvery = 3.0f;

    std::vector<MoveItemGame4*> moveItemGame4s;
    // The last motion change drawn, 0 to 3.
    int id = 0;
    // The gallery is running.
    bool IsMove = false;

    gw::Sequence SetStart();
    void StopMiniGame4();
};
