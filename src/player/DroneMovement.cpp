/*
 * Turns input and a pair of axes into one motion per frame. Update gathers the keys, stick, axes
 * and frame time, StepDrone computes the result without touching the scene, and Update then stores
 * it and moves the drone.
 */
#include "player/DroneMovement.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerMotor.h"

DroneStep StepDrone(bool zKeyDown, bool editor, bool canMove, gw::Vec2 keyboard, gw::Vec2 joystick,
                    const gw::Vec3& right, const gw::Vec3& forward, float speed, float deltaTime,
                    bool keysTakeOver, bool movementKeyHeld) {
    DroneStep step;
    // Once true it stays true, because Update passes the stored value back in. Z sets it even
    // while the drone cannot move; a held movement key does not.
    step.editor = editor || zKeyDown || (keysTakeOver && movementKeyHeld && canMove);
    if (!canMove) return step;
    const gw::Vec2 in =
        UsesKeyboard(step.editor, keysTakeOver, movementKeyHeld, keyboard) ? keyboard : joystick;
    // Not normalised: the joystick's diagonal flies faster, as the character's does.
    step.move = in.x * right + in.y * forward;
    // At speed 15 and a 0.02 s frame, one axis at full gives 0.3 units, and both at full give
    // about 0.42.
    step.motion = step.move * speed * deltaTime;
    return step;
}

void DroneMovement::Update() {
    gw::Engine& e = engine();
    const gw::Input& in = e.input();
    gw::Vec3 right = transform().right();
    gw::Vec3 forward = transform().forward();
    if (camTarget) {
        right = camTarget->transform().right();
        forward = camTarget->transform().forward();
    }
    const gw::Vec2 stick =
        joystick ? gw::Vec2{joystick->Horizontal(), joystick->Vertical()} : gw::Vec2{0, 0};
    const DroneStep step =
        StepDrone(in.GetKeyDown(gw::KeyCode::Z), editor, canMove,
                  {in.GetAxis("Horizontal"), in.GetAxis("Vertical")}, stick, right, forward, speed,
                  e.time().deltaTime, in.movementKeysTakeOver(), in.AnyMovementKeyHeld());
    // Stored before the canMove test, so that a Z press made while the drone is inactive is kept.
    editor = step.editor;
    if (!canMove) return;
    move = step.move;
    if (controller)
        controller->Move(step.motion);
    else
        transform().Translate(step.motion);
}
