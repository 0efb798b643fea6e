#pragma once
// The character's walking, falling and jumping on its character controller, driven by the
// floating joystick (or the keyboard, once A has been pressed) relative to the camera pivot.
// It also tells chapter two's robot whether the player moves, with a grace period after the
// player stops that `SetMovePlayer` times. The level controller holds the scene's one instance
// in `GameController::playerMovement`.
//
// Other components steer it through a few switches: `canMove` (input accepted),
// `CheckMovePlayer` (the whole step on or off), `setMove()` (stop and hide the joystick) and
// `speed` (the speed boost). The rules of one step are in `PlayerMotor.h`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class CapsuleCollider;
class CharacterController;
class FloatingJoystick;
class GameObject;
class Transform;
}  // namespace gw

class SetMovePlayer;

class PlayerMovement : public gw::Behaviour {
    GW_COMPONENT(PlayerMovement, gw::Behaviour);

  public:
    gw::CharacterController* controller = nullptr;
    // The character's collider; kept for the scene, not used here.
    gw::CapsuleCollider* capsuleCollider = nullptr;
    // World units per second at full input (doubled and halved by the speed boost).
    float speed = 15.0f;
    // This frame's walking direction: x and z from the input, y always 0.1.
    gw::Vec3 move{0, 0, 0};
    // Units per second squared, negative.
    float gravity = -9.81f;
    float jumpHeight = 2.0f;
    // Extra velocity applied every frame: y from gravity and jumps, x and z from shoves.
    gw::Vec3 velocity{0, 0, 0};
    // The camera pivot whose right and forward axes define the input's directions.
    gw::GameObject* camTarget = nullptr;
    // A point at the character's feet.
    gw::Transform* groundCheck = nullptr;
    gw::LayerMask groundLayer;
    bool isGrounded = false;
    // Radius of the ground-check sphere.
    float distance = 0.4f;
    // The keyboard drives the character instead of the joystick.
    bool editor = false;
    // Input is read and the character walks; true again whenever the component is enabled.
    bool canMove = true;
    bool checkMoveFan = false;
    // Master switch: while false the step does nothing at all (no walking, no gravity).
    bool CheckMovePlayer = true;
    bool IsJump = false;
    // The player has moved recently (walking, or stopped less than the grace time ago).
    bool CheckMovePlayer2 = false;
    // The grace-period timer.
    ::SetMovePlayer* SetMovePlayer = nullptr;
    gw::Animator* ani = nullptr;
    // A second animator that receives the same states.
    gw::Animator* aniDk = nullptr;
    // One animator per carriable book, by book number.
    std::vector<gw::Animator*> SachsController;
    gw::FloatingJoystick* joystick = nullptr;
    // The character is walking (the input was non-zero).
    bool checkMove = false;

    static constexpr int kStand = 0;
    static constexpr int kWalk = 1;

    PlayerMovement() = default;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Jumps when on the ground (for a jump button).
    void Jump();
    void SetJump();
    // Animation state on the character, its twin animator and the carried book.
    void SetAni(int status);
    void SetAniSachs(int status);
    // Zeroes and hides the joystick and shows the character standing; `canMove` and
    // `checkMove` are left as they are.
    void setMove();

    // Timed sequences: start them on the component that should own them, usually in pairs
    // ((false, 0) with (true, 4.5) freezes the step for 4.5 s).
    // After `time` s: `CheckMovePlayer` = `pause` and the standing animation.
    gw::Sequence SetPausePlayer(bool pause, float time);
    // After `time` s: `velocity.x` and `velocity.z` = `vex` (a shove along +x and +z).
    gw::Sequence SetCoillisionPlayer(float time, float vex);
    // A 2 s shove of 2 units per second.
    void SetVelocity();

    // The rest of a jump whose take-off speed is set: the standing animation and the jump's
    // sound, then back to walking or standing 1 s later.
    gw::Sequence JumpSequence();

  private:
    // Chapter two's robot reads whether the player moves; the holder may be absent or inactive.
    void SetRobotPlayerMove(bool moving);
    void StartGraceTimer();
    void CancelGraceTimer();
    // The effects of a walking-state change the step reported.
    void OnWalkChanged(bool walking);
};
