#include "player/PlayerMotor.h"

#include <cmath>

float JumpSpeed(float jumpHeight, float gravity) {
    const float v2 = jumpHeight * -2.0f * gravity;
    return v2 > 0 ? std::sqrt(v2) : 0.0f;
}

PlayerMotorResult PlayerMotorStep(const PlayerMotorTuning& tuning, PlayerMotorState& state,
                                  const PlayerMotorInput& input, PlayerMotorWorld& world) {
    PlayerMotorResult result;
    if (!state.CheckMovePlayer) return result;
    if (input.editorKeyDown) state.editor = true;

    const float dt = input.deltaTime;
    auto jump = [&] {
        state.velocity.y = JumpSpeed(tuning.jumpHeight, tuning.gravity);
        result.jumped = true;
    };

    if (state.canMove) {
        const gw::Vec2 in = state.editor ? input.keyboard : input.joystick;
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
        state.isGrounded = world.GroundCheck();
        if (state.isGrounded) {
            if (input.jumpKeyDown) jump();
        } else {
            state.velocity.y += tuning.gravity * dt;
        }
    } else if (state.isGrounded) {
        // Frozen input keeps the last ground test: a stale "grounded" still lets Space jump.
        if (input.jumpKeyDown) jump();
    } else {
        state.velocity.y += tuning.gravity * dt;
    }

    world.Move(state.velocity * dt);
    return result;
}
