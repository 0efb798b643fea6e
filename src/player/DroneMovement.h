#pragma once
// The drone's flight: free in three dimensions along its camera pivot's axes (it climbs or
// sinks when its camera looks up or down), with collision, no gravity and no ground check.
// Input is the floating joystick, or the keyboard's axes once Z has been pressed (or, where the
// front end lets movement keys take over, while a movement key is held: see PlayerMotor.h).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {
class CharacterController;
class FloatingJoystick;
class GameObject;
}  // namespace gw

class SetCamControl;

// One frame of flight as a pure function, so it can be checked without a scene.
struct DroneStep {
    bool editor = false;
    gw::Vec3 move{0, 0, 0};
    // The controller's motion this frame (zero when the drone does not accept input).
    gw::Vec3 motion{0, 0, 0};
};
DroneStep StepDrone(bool zKeyDown, bool editor, bool canMove, gw::Vec2 keyboard, gw::Vec2 joystick,
                    const gw::Vec3& right, const gw::Vec3& forward, float speed, float deltaTime,
                    bool keysTakeOver = false, bool movementKeyHeld = false);

class DroneMovement : public gw::Behaviour {
    GW_COMPONENT(DroneMovement, gw::Behaviour);

  public:
    gw::CharacterController* controller = nullptr;
    // The drone's camera control; not read here.
    SetCamControl* setCamControl = nullptr;
    // Units per second at full input.
    float speed = 15.0f;
    // This frame's direction.
    gw::Vec3 move{0, 0, 0};
    // The drone camera's pivot; its axes define right and forward.
    gw::GameObject* camTarget = nullptr;
    // Keyboard input in use (for good, once Z went down).
    bool editor = false;
    // The drone accepts input.
    bool canMove = false;
    gw::FloatingJoystick* joystick = nullptr;

    DroneMovement() = default;
    void Update() override;
};
