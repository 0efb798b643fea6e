#pragma once
// A balloon of the gallery: it moves along its path, changes its motion when the gallery says
// so, and bursts when a bullet hits it (the shell falls, what it carries flies out).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class Collider;
class PathFollower;
class Rigidbody;
class Transform;
}  // namespace gw

class FlyItem;

class MoveItemGame4 : public gw::Behaviour {
    GW_COMPONENT(MoveItemGame4, gw::Behaviour);

  public:
    static constexpr float kFastSpeed = 8.0f;
    static constexpr float kSlowSpeed = 5.0f;
    static constexpr float kJerkSeconds = 0.5f;

    gw::PathFollower* pm = nullptr;
    // The waypoint at which the first run starts.
    int PointStart = 0;
    float Speed = 10.0f;
    // The shell's pieces, kinematic until the balloon bursts.
    std::vector<gw::Rigidbody*> rbs;
    gw::Transform* VoBong = nullptr;
    // What the balloon carries; may be empty.
    ::FlyItem* FlyItem = nullptr;
    bool IsTrue = false;
    // Has run before: later starts resume where it stopped.
    bool CheckFirst = false;
    // Tagged "Ballon": what bullets hit.
    gw::Collider* collider = nullptr;

    // Start (first time) or resume.
    void SetStart();
    void SetPause();
    // One motion change: 0 or 3 a jerk back, 1 toward speed 8, 2 toward speed 5.
    void SetReve(int id);
    gw::Sequence SetReveAgain();
    // Hit by a bullet.
    void SetBreak();

  private:
    void TweenSpeed(float to);
};
