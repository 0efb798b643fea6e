#pragma once
// The one-way lift: a chapter's finish sends it to its stop, and when the player steps in it
// carries the player away while the game moves on to the next chapter.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class Transform;
}  // namespace gw

class MoveElevetor : public gw::Behaviour {
    GW_COMPONENT(MoveElevetor, gw::Behaviour);

  public:
    static constexpr float kMoveSeconds = 5.0f;

    // The ride has started; further entries are ignored.
    bool checkMove = false;
    gw::Animator* animator = nullptr;
    // The stop, as a local position.
    gw::Vec3 target{0, 0, 0};
    // Entering starts the ride only while true.
    bool CheckFinish = true;

    // Waits `time` s, then moves the cabin to the local position `to` over 5 s.
    gw::Sequence MoveEle(gw::Vec3 to, float time);
    gw::Sequence MoveEle(float time);
    gw::Transform& GetTransformAndMove(float time);
    void SetAni(int status);

    void OnTriggerEnter(gw::Collider& other) override;
};
