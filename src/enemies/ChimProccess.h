#pragma once
// One of the sheriff's two birds. In the chapter's opening it flies an authored path and leaves;
// at the end of the sheriff's final walk it judges the player: with one kind of item still
// missing both birds fly at the player and the game is over; otherwise the first bird meets the
// player peacefully, flies back to its perch and the sheriff waits to lead the player on.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class AudioSource;
class NavMeshAgent;
class PathFollower;
class Transform;
}  // namespace gw

class ProccessSheriff;

class ChimProccess : public gw::Behaviour {
    GW_COMPONENT(ChimProccess, gw::Behaviour);

  public:
    // Animation states ("status").
    static constexpr int kRest = 0;
    static constexpr int kFly = 1;
    static constexpr int kAttack = 2;
    static constexpr int kMeet = 3;

    // Back on the perch within this distance.
    static constexpr float kPerchReach = 1.0f;

    // Flies the opening path; its end calls `FinishPath`.
    gw::PathFollower* ToadSterPath = nullptr;
    gw::Animator* anim = nullptr;
    // Flies the bird to the player and back; disabled while not in use.
    gw::NavMeshAgent* nav = nullptr;
    // Reaching the player ends the game.
    bool checkAttack = false;
    // 0 for the first bird.
    int id = 0;
    // The bird's own sound, muted while it is not flying its path; may be empty.
    gw::AudioSource* au = nullptr;
    // The perch: where it returns to, and where it is put whenever its object is activated.
    gw::Transform* pos = nullptr;
    ProccessSheriff* sheriff = nullptr;
    // The first bird has already met the player peacefully.
    bool checkCol = false;

    void OnEnable() override;
    void OnTriggerEnter(gw::Collider& other) override;

    void StartMove();
    void FinishPath();
    void CheckFinish();
    void ProccessBird(int Status, gw::Transform* parent);
    void SetRivive();
    void SetAni(int status);
    void SetRunToPlayer(const gw::Vec3& target);
    void SetOff();

  private:
    void Attack();
    void Meet();
    gw::Sequence SetMoveAgain();
    gw::Sequence SetFinishPath();
};
