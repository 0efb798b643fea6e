#include "player/PlayerMotor.h"

#include <cmath>

float JumpSpeed(float jumpHeight, float gravity) {
    const float v2 = jumpHeight * -2.0f * gravity;
    return v2 > 0 ? std::sqrt(v2) : 0.0f;
}

bool UsesKeyboard(bool editor, bool keysTakeOver, bool movementKeyHeld, gw::Vec2 keyboard) {
    if (!editor) return false;
    // Taken over by keys, the keyboard drives while a key is held and while its axes settle
    // back to rest after one is let go; at rest the joystick has the character again.
    return !keysTakeOver || movementKeyHeld || keyboard.x != 0 || keyboard.y != 0;
}

PlayerMotorResult PlayerMotorStep(const PlayerMotorTuning& tuning, PlayerMotorState& state,
                                  const PlayerMotorInput& input, PlayerMotorWorld& world) {
    PlayerMotorResult result;
    if (!state.CheckMovePlayer) return result;
    if (input.editorKeyDown || (input.keysTakeOver && input.movementKeyHeld)) state.editor = true;

    const float dt = input.deltaTime;
    bool airborne = false;
    auto jump = [&] {
        state.velocity.y = JumpSpeed(tuning.jumpHeight, tuning.gravity);
        state.isGrounded = false;
        result.jumped = true;
        airborne = true;
    };

    if (state.canMove) {
        const gw::Vec2 in =
            UsesKeyboard(state.editor, input.keysTakeOver, input.movementKeyHeld, input.keyboard)
                ? input.keyboard
                : input.joystick;
        const float h = in.x;
        const float v = in.y;
        state.move = gw::Vec3{h * input.right.x + v * input.forward.x, 0.1f,
                              h * input.right.z + v * input.forward.z};
        // Exactly zero means released: a joystick barely off centre still walks.
        if (h == 0 && v == 0) {
            if (state.checkMove) {
                state.checkMove = false;
                result.walk = WalkChange::Stopped;
            }
        } else if (!state.checkMove) {
            state.checkMove = true;
            result.walk = WalkChange::Started;
        }
        world.Move(state.move * tuning.speed * dt);
        // On the way up the ground does not count: just after take-off the feet are still
        // within the ground sphere's reach, for one frame or three depending on the frame
        // time, and the flight must start at the take-off at every frame rate.
        state.isGrounded = state.velocity.y <= 0 && world.GroundCheck();
        if (state.isGrounded) {
            if (input.jumpKeyDown) jump();
        } else {
            airborne = true;
        }
    } else {
        // Frozen input keeps the last ground test: a stale "grounded" still lets Space jump.
        // A character on its way up is never on the ground, whatever the last test said.
        if (state.velocity.y > 0) state.isGrounded = false;
        if (!state.isGrounded)
            airborne = true;
        else if (input.jumpKeyDown)
            jump();
    }

    gw::Vec3 motion = state.velocity * dt;
    if (airborne) {
        // Gravity is constant over the step, so the exact motion is the mean of the velocities
        // at its two ends: the same arc at 30, 60 or 120 frames per second.
        const float before = state.velocity.y;
        state.velocity.y += tuning.gravity * dt;
        motion.y = (before + state.velocity.y) / 2 * dt;
    }
    world.Move(motion);
    return result;
}
