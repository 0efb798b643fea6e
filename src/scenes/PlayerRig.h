#pragma once
// The player rig of the game scene: the character, its camera pivot (camera 0), the main camera
// with the virtual-camera brain, the look field and the floating joystick, and the drone's
// objects (camera 1 and its own drag control).
//
//   Player                  tag "Player_Tag", layer "Player": CharacterController,
//   |                       PlayerMovement, SetMovePlayer, ProccessPlayer, ProccessRayCast
//   +- Camera               the camera pivot (eye height 1.43): VirtualCamera (camera 0),
//   |                       SetCamControl (`setCam`), CameraShake; PlayerMovement.camTarget,
//   |                       SetCamControl.camTarget and ProccessPlayer.Camera are this object;
//   |                       its picture is drawn clear of the level's walls, anchored at the eyes
//   +- groundCheck          the feet
//   +- target2              the sheriff's aim point
//   +- light                the player's light, off at start
//   +- Character            the character's animator ("status" 0 standing, 1 walking)
//      +- Sach0 .. Sach5    the carried books' animators (`SachsController`, by book number),
//                           in step with the character while that book is carried
//   DronePl                 tag "Drone", layer "Drone": CharacterController, DroneMovement,
//   |                       ProccessDrone with a pad trigger, SetCamControl of
//   +- DroneCamera          camera 1 (inactive until the drone is flown)
//   +- AniDrone             the drone's animator
//   Main Camera             tag "MainCamera": Camera, two camera filters (off)
//   PlayerCanvas            sorting order 5, below the HUD
//   +- joystick             left half: FloatingJoystick, its pad `Background` and knob `Handle`
//   +- touchField           right half: FixedTouchField
//
// The builder wires everything inside the rig; what the level's singletons hold (the level
// controller's player fields and cameras 0 and 1, `EventUi`'s drone and ray fields, the save
// game's player) is returned for the scene assembly to hand on. Place the rig with
// `player->transform().SetPosition(...)` (its origin is at the feet).

namespace gw {
class Animator;
class CameraFilterEffect;
class CharacterController;
class FloatingJoystick;
class GameObject;
class Scene;
class Transform;
}  // namespace gw

class CameraShake;
class DroneMovement;
class ProccessDrone;
class FixedTouchField;
class PlayerMovement;
class ProccessPlayer;
class ProccessRayCast;
class SetCamControl;
class SetMovePlayer;

struct PlayerRigRefs {
    gw::GameObject* player = nullptr;
    PlayerMovement* playerMovement = nullptr;
    SetMovePlayer* setMovePlayer = nullptr;
    ProccessPlayer* proccessPlayer = nullptr;
    ProccessRayCast* proccessRayCast = nullptr;
    // Camera 0: the camera pivot.
    gw::GameObject* camera0 = nullptr;
    SetCamControl* setCam = nullptr;
    CameraShake* cameraShake = nullptr;
    gw::Transform* groundCheck = nullptr;
    gw::Transform* target2 = nullptr;
    gw::GameObject* light = nullptr;
    gw::Animator* ani = nullptr;

    gw::GameObject* mainCamera = nullptr;
    gw::CameraFilterEffect* camFiter = nullptr;   // night vision
    gw::CameraFilterEffect* camFiter2 = nullptr;  // old television

    gw::GameObject* canvas = nullptr;
    gw::FloatingJoystick* joystick = nullptr;
    FixedTouchField* touchField = nullptr;

    // The drone: its root (`EventUi::DronePl`), controller, camera 1 and its drag control.
    gw::GameObject* DronePl = nullptr;
    gw::CharacterController* droneController = nullptr;
    gw::GameObject* camera1 = nullptr;
    SetCamControl* setCamControlDrone = nullptr;
    gw::GameObject* AniDrone = nullptr;
    gw::Animator* droneAnimator = nullptr;
    DroneMovement* drone = nullptr;
    ProccessDrone* proccessDrone = nullptr;
};

// Draw order of the rig's canvas (below the HUD's).
inline constexpr int kPlayerCanvasOrder = 5;

PlayerRigRefs BuildPlayerRig(gw::Scene& scene);
