#pragma once
// A movable pillar or column of chapter two's arena. A pillar (`IsTru`) rises to local height 0;
// a column slides to its local origin, carrying the player, and arms the arena's shove volume
// while it is up.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SetMovePlayerMap4;

class TruController : public gw::Behaviour {
    GW_COMPONENT(TruController, gw::Behaviour);

  public:
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kSlideSeconds = 1.0f;

    bool IsTru = true;
    ::SetMovePlayerMap4* SetMovePlayerMap4 = nullptr;

    void Move();
    void MoveDown();
    void MoveTru(const gw::Vec3& a, float time);
};
