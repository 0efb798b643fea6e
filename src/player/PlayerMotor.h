#pragma once
// The character's locomotion rules as a pure step: input in, motion and state changes out, the
// world reached only through the narrow `PlayerMotorWorld` (a capsule move and a ground test).
// `PlayerMovement` feeds it once a frame from the engine; tests feed it by hand with a scripted
// world, so every rule (the master switch, the frozen-input fall, the jump on the ground) can be
// checked without a physics scene.
//
// The rules, once per frame:
//  - while `CheckMovePlayer` is off nothing at all happens (no walking, no gravity);
//  - the first press of the A key switches the input to the keyboard for good; where the
//    front end lets movement keys take over (the desktop window), any held movement key
//    switches, and the joystick drives again whenever the keyboard's axes rest;
//  - with `canMove`: the walking direction follows the camera pivot's right and forward axes
//    (their vertical parts ignored, not normalised), with a constant 0.1 upward part that keeps
//    the capsule pressed against ceilings the way the character has always moved; the capsule
//    moves by it at `speed`; the ground is tested after that move (not while the character
//    rises); Space on the ground jumps, in the air gravity accumulates;
//  - without `canMove`: the ground is not tested again; the last result decides between a
//    jump (Space) and gravity;
//  - then the capsule moves by `velocity`; in the air, and from the take-off on, gravity acts
//    over the whole step (the exact motion under constant gravity), so a jump's arc does not
//    depend on the frame time. Landing does not reset the vertical velocity.

#include "engine/core/Math.h"

// What the step may ask of the world.
class PlayerMotorWorld {
  public:
    virtual ~PlayerMotorWorld() = default;
    // Moves the character's capsule by `motion` world units, with collision.
    virtual void Move(const gw::Vec3& motion) = 0;
    // Whether the feet touch the ground now.
    virtual bool GroundCheck() = 0;
};

struct PlayerMotorTuning {
    float speed = 15.0f;
    float gravity = -9.81f;
    float jumpHeight = 2.0f;
};

// One frame's input, already read from the devices.
struct PlayerMotorInput {
    gw::Vec2 joystick{0, 0};
    gw::Vec2 keyboard{0, 0};     // the "Horizontal" and "Vertical" axes
    bool editorKeyDown = false;  // A went down this frame
    bool jumpKeyDown = false;    // Space went down this frame
    bool keysTakeOver = false;   // the front end's choice (gw::Input::movementKeysTakeOver)
    bool movementKeyHeld = false;
    gw::Vec3 right{1, 0, 0};  // the camera pivot's axes in world space
    gw::Vec3 forward{0, 0, 1};
    float deltaTime = 0;
};

// The state the step reads and writes; `PlayerMovement` keeps these under its own field names.
struct PlayerMotorState {
    bool CheckMovePlayer = true;
    bool canMove = true;
    bool editor = false;
    bool checkMove = false;
    bool isGrounded = false;
    gw::Vec3 move{0, 0, 0};
    gw::Vec3 velocity{0, 0, 0};
};

// What changed this frame, for the caller's side effects (animation, the robot's flags).
enum class WalkChange { None, Started, Stopped };

struct PlayerMotorResult {
    WalkChange walk = WalkChange::None;
    // A jump began: `velocity.y` has its take-off speed already.
    bool jumped = false;
};

// Take-off speed of a jump of `jumpHeight` under `gravity` (negative); 0 when gravity pulls the
// wrong way or the height is negative, rather than the square root of a negative number.
float JumpSpeed(float jumpHeight, float gravity);

// Whether the keyboard's axes drive this frame rather than the joystick, for the character and
// the drone alike: `editor` is the switch (A or Z, or any movement key where keys take over).
bool UsesKeyboard(bool editor, bool keysTakeOver, bool movementKeyHeld, gw::Vec2 keyboard);

PlayerMotorResult PlayerMotorStep(const PlayerMotorTuning& tuning, PlayerMotorState& state,
                                  const PlayerMotorInput& input, PlayerMotorWorld& world);
