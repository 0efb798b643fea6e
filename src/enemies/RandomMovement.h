#pragma once
// Chapter two's library robot: patrols between random walkable points around its centre points,
// mumbling to itself, runs where it is sent (a moving player in its detection zone, or a
// bookcase offered the wrong book), and attacks a player caught in its catch zone. Its two zones
// are `ProccessBotMap2` (detection, holder of the animator) and `BotChilldren` (catch).
//
// Patrol and chase run in the physics step. A patrol point is drawn around the current centre
// and projected onto the walkable mesh; when no walkable point lies within 1 unit, the next step
// draws again. Centres come from a bag, so each one is used once per cycle in random order.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class AudioSource;
class NavMeshAgent;
class Transform;
}  // namespace gw

class BotChilldren;
class ProccessBotMap2;

class RandomMovement : public gw::Behaviour {
    GW_COMPONENT(RandomMovement, gw::Behaviour);

  public:
    static constexpr float kWalkSpeed = 3.0f;
    static constexpr float kRunSpeed = 7.0f;
    // How far from a drawn point the walkable surface may lie.
    static constexpr float kProjectDistance = 1.0f;
    static constexpr float kMumbleEvery = 2.0f;
    // Animation states of the robot.
    static constexpr int kIdle = 0;
    static constexpr int kWalk = 1;
    static constexpr int kRun = 2;
    static constexpr int kAttack = 3;
    static constexpr int kIdleAlt = 4;

    gw::NavMeshAgent* agent = nullptr;
    // The spread of patrol points around a centre, in world units.
    float range = 4.0f;
    // Patrol mode.
    bool isRun = false;
    std::vector<gw::Transform*> centrePoints;
    gw::Transform* centrePoint = nullptr;
    // A new patrol point may be drawn.
    bool checkRun = true;
    // The arrival at the current destination has not been handled yet.
    bool checkDistance = true;
    gw::Vec3 point{0, 0, 0};
    // The centres not yet used in the current cycle.
    std::vector<gw::Transform*> points;
    gw::Transform* delta = nullptr;
    gw::Transform* target = nullptr;
    bool CheckAttackPlayer = false;
    // A chase is under way.
    bool IsMove1 = false;
    bool IsMove2 = false;
    ProccessBotMap2* Bot2 = nullptr;
    ::BotChilldren* BotChilldren = nullptr;
    gw::AudioSource* aus = nullptr;
    // The mumbling, made afresh each time the robot is enabled and started by patrol.
    gw::Sequence RunAudio;
    // The running loop is playing.
    bool IsRunAttack = false;

    RandomMovement();
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    void SetRun(bool run);
    // Starts or redirects a chase to `point`.
    void Move1(const gw::Vec3& point);
    // Stops the robot for good: no more patrol, chases or catches.
    void StopAgent();
    // The attack: waits `Time` s, faces `target` in 1 s, then attacks and ends the game.
    gw::Sequence RotationCamera(gw::Transform* target, float Time);
    void SetAttackPlayer(gw::Transform* target);
    void PauseNav();
    void ResumeNav();
    void SetSpeed(float speed);
    void StartRun();
    void StopRun();
    void AudioRun(const gw::AudioClipRef& clip, bool loop);
    void StopAudio();

    // Draws the next centre from the bag; null (logged) when there are no centres.
    gw::Transform* RanDom();
    // A walkable point near `center` + two random offsets of up to `range`; false and the zero
    // vector when none lies within 1 unit.
    bool RandomPoint(const gw::Vec3& center, float range, gw::Vec3& result);
    // A chase has arrived.
    void SetContinue();
    gw::Sequence RunContinue();

  private:
    gw::Sequence Mumble();
    void SetAni(int status);
    int RandomIdle();
};
