#include "scenes/PlayerRig.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraFilterEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshShape.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/CameraShake.h"
#include "player/DroneMovement.h"
#include "player/FixedTouchField.h"
#include "player/PlayerMovement.h"
#include "player/ProccessDrone.h"
#include "player/ProccessPlayer.h"
#include "player/ProccessRayCast.h"
#include "player/SetCamControl.h"
#include "player/SetMovePlayer.h"
#include "scenes/AnimationSounds.h"
#include "scenes/SceneKit.h"

namespace {

// The character: a 1.8 unit capsule standing on its origin, eyes at 1.43.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.4f;
constexpr float kEyeHeight = 1.43f;
// Gravity twice the everyday value, so that a 2 unit jump lands in under a second.
constexpr float kGravity = -19.62f;
// A small downward start keeps the standing character pressed to the floor against the
// constant lift of the walking step (0.1 x speed per second).
constexpr float kStandingPress = -2.0f;
// The ground sphere sits just above the feet and stays inside the capsule's width, so walls
// beside the feet never count as ground.
constexpr float kGroundCheckHeight = 0.1f;
constexpr float kGroundCheckRadius = 0.3f;
// Seconds the chapter-two robot keeps seeing a player who has just stopped: shorter than its run
// from the edge of its detection zone to a player who froze there, so that freezing when it
// comes (as the mission says) saves a player who reacts within about half a second.
constexpr float kGraceSeconds = 0.25f;
// Highest pitch: enough to look down at an item on the floor two units away.
constexpr float kMaxCamAngle = 70.0f;
constexpr int kCarriedBooks = 6;

int Layer(const char* name) {
    return gw::LayerMask::NameToLayer(name);
}

// What the drawn views stay out of: the level's solid geometry (walls, floors, doors, the things
// standing in the rooms), not the character's or the drone's own bodies nor the glass.
gw::LayerMask SolidLevel() {
    return gw::LayerMask::GetMask("Default", "wall");
}

gw::Animator& MakeAnimator(gw::GameObject& go, const char* stand, const char* walk) {
    gw::Animator& a = go.AddComponent<gw::Animator>();
    a.AddState(stand, 1.0f, true);
    a.AddState(walk, 1.0f, true);
    a.MapStatus(PlayerMovement::kStand, stand);
    a.MapStatus(PlayerMovement::kWalk, walk);
    return a;
}

void BuildCanvas(gw::Scene& scene, PlayerRigRefs& r) {
    gw::GameObject& canvas = scenekit::MakeCanvas(scene, "PlayerCanvas", kPlayerCanvasOrder);
    r.canvas = &canvas;
    const gw::Color clear{1, 1, 1, 0};

    // The joystick's touch area: the left half; the pad appears under the finger.
    gw::GameObject& area = scene.CreateObject("joystick", &canvas.transform());
    gw::RectTransform& areaRt = gw::RectTransform::Ensure(area);
    areaRt.SetAnchors({0, 0}, {0.5f, 1});
    areaRt.SetSizeDelta({0, 0});
    areaRt.SetAnchoredPosition({0, 0});
    area.AddComponent<gw::Image>().SetColor(clear);
    gw::GameObject& pad = scene.CreateObject("Background", &area.transform());
    gw::RectTransform& padRt = gw::RectTransform::Ensure(pad);
    padRt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    padRt.SetSizeDelta({220, 220});
    gw::Image& padImage = pad.AddComponent<gw::Image>();
    padImage.SetSprite("joystick_pad", {220, 220});
    padImage.SetColor({1, 1, 1, 0.5f});
    padImage.SetRaycastTarget(false);
    gw::GameObject& knob = scene.CreateObject("Handle", &pad.transform());
    gw::RectTransform& knobRt = gw::RectTransform::Ensure(knob);
    knobRt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    knobRt.SetSizeDelta({90, 90});
    gw::Image& knobImage = knob.AddComponent<gw::Image>();
    knobImage.SetSprite("joystick_knob", {90, 90});
    knobImage.SetRaycastTarget(false);
    gw::FloatingJoystick& stick = area.AddComponent<gw::FloatingJoystick>();
    stick.SetBackground(&padRt);
    stick.SetHandle(&knobRt);
    r.joystick = &stick;

    // The look field: the right half.
    gw::GameObject& field = scene.CreateObject("touchField", &canvas.transform());
    gw::RectTransform& fieldRt = gw::RectTransform::Ensure(field);
    fieldRt.SetAnchors({0.5f, 0}, {1, 1});
    fieldRt.SetSizeDelta({0, 0});
    fieldRt.SetAnchoredPosition({0, 0});
    field.AddComponent<gw::Image>().SetColor(clear);
    r.touchField = &field.AddComponent<FixedTouchField>();
}

void BuildCharacter(gw::Scene& scene, PlayerRigRefs& r) {
    gw::GameObject& player = scene.CreateObject("Player");
    SetTag(player, Tag::Player_Tag);
    player.SetLayer(Layer("Player"));
    r.player = &player;
    gw::CharacterController& controller =
        player.AddComponent<gw::CharacterController>(kHeight, kRadius, gw::Vec3{0, kHeight / 2, 0});

    gw::GameObject& pivot = scene.CreateObject("Camera", &player.transform());
    pivot.transform().SetLocalPosition({0, kEyeHeight, 0});
    gw::VirtualCamera& eyes = pivot.AddComponent<gw::VirtualCamera>();
    eyes.fieldOfView = 60.0f;
    // Held out from the eyes at rest, inside the capsule: a shake that swings the pivot into a
    // wall is pulled in short of it, and the near plane fits the room in front of the face.
    eyes.clearOf = SolidLevel();
    eyes.clearanceAnchor = &player;
    eyes.anchorOffset = {0, kEyeHeight, 0};
    r.camera0 = &pivot;
    r.cameraShake = &pivot.AddComponent<CameraShake>();

    gw::GameObject& feet = scene.CreateObject("groundCheck", &player.transform());
    feet.transform().SetLocalPosition({0, kGroundCheckHeight, 0});
    r.groundCheck = &feet.transform();

    gw::GameObject& aim = scene.CreateObject("target2", &player.transform());
    aim.transform().SetLocalPosition({0, 1.2f, 0});
    r.target2 = &aim.transform();

    gw::GameObject& light = scene.CreateObject("light", &player.transform());
    light.transform().SetLocalPosition({0, kEyeHeight + 0.3f, 0});
    gw::Light& lamp = light.AddComponent<gw::Light>(gw::LightType::Point, 1.5f);
    lamp.SetRange(12.0f);
    light.SetActive(false);
    r.light = &light;

    gw::GameObject& body = scene.CreateObject("Character", &player.transform());
    r.ani = &MakeAnimator(body, "Idle", "Walk");
    animsounds::BindFootsteps(*r.ani, "Walk");
    // A carried book is held in the hands and sways with the walk: one animator per book number
    // (library books 0 to 5; the shelf puzzle's kinds 1 to 3 use the same).
    std::vector<gw::Animator*> books;
    for (int n = 0; n < kCarriedBooks; ++n) {
        gw::GameObject& book = scene.CreateObject(fmt::format("Sach{}", n), &body.transform());
        books.push_back(&MakeAnimator(book, "Held", "HeldWalk"));
    }

    SetCamControl& look = pivot.AddComponent<SetCamControl>();
    look.camTarget = &pivot.transform();
    look.touchField = r.touchField;
    look.maxCamAngle = kMaxCamAngle;
    r.setCam = &look;

    PlayerMovement& pm = player.AddComponent<PlayerMovement>();
    pm.controller = &controller;
    pm.camTarget = &pivot;
    pm.groundCheck = r.groundCheck;
    pm.groundLayer = gw::LayerMask::GetMask("Default", "wall");
    pm.distance = kGroundCheckRadius;
    pm.gravity = kGravity;
    pm.velocity = {0, kStandingPress, 0};
    pm.ani = r.ani;
    pm.SachsController = std::move(books);
    pm.joystick = r.joystick;
    SetMovePlayer& grace = player.AddComponent<SetMovePlayer>();
    grace.PlayerMovement = &pm;
    grace.time = kGraceSeconds;
    pm.SetMovePlayer = &grace;
    r.playerMovement = &pm;
    r.setMovePlayer = &grace;

    ProccessPlayer& pp = player.AddComponent<ProccessPlayer>();
    pp.Camera = &pivot;
    pp.pm = &pm;
    pp.sc = &look;
    pp.target2 = r.target2;
    pp.light = &light;
    r.proccessPlayer = &pp;

    r.proccessRayCast = &player.AddComponent<ProccessRayCast>();
}

void BuildDrone(gw::Scene& scene, PlayerRigRefs& r) {
    gw::GameObject& drone = scene.CreateObject("DronePl");
    SetTag(drone, Tag::Drone);
    drone.SetLayer(Layer("Drone"));
    // Parked above and behind the character until the restore puts it at its area's spot.
    drone.transform().SetPosition({0, 2.5f, -1.5f});
    r.DronePl = &drone;
    r.droneController = &drone.AddComponent<gw::CharacterController>(0.5f, 0.3f);
    drone.AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, gw::ShapeRole::Mechanism);

    gw::GameObject& cam = scene.CreateObject("DroneCamera", &drone.transform());
    gw::VirtualCamera& view = cam.AddComponent<gw::VirtualCamera>();
    view.fieldOfView = 60.0f;
    view.clearOf = SolidLevel();
    view.clearanceAnchor = &drone;
    cam.SetActive(false);
    r.camera1 = &cam;

    gw::GameObject& model = scene.CreateObject("AniDrone", &drone.transform());
    r.AniDrone = &model;
    r.droneAnimator = &MakeAnimator(model, "Parked", "Fly");

    SetCamControl& look = drone.AddComponent<SetCamControl>();
    look.camTarget = &cam.transform();
    look.touchField = r.touchField;
    look.maxCamAngle = kMaxCamAngle;
    // The drone's view is dragged only while the drone is flown. `CheckDrone` marks it as the
    // drone's for tools that look for the character's view.
    look.moveCamPath = true;
    look.CheckDrone = true;
    r.setCamControlDrone = &look;

    // Flight along the camera's axes, and the contact with the pads it flies into (a trigger
    // a little larger than its body, so that a pad's solid collider is met).
    DroneMovement& flight = drone.AddComponent<DroneMovement>();
    flight.controller = r.droneController;
    flight.setCamControl = &look;
    flight.camTarget = &cam;
    flight.joystick = r.joystick;
    r.drone = &flight;
    drone.AddComponent<gw::SphereCollider>(0.8f).SetIsTrigger(true);
    r.proccessDrone = &drone.AddComponent<ProccessDrone>();
}

void BuildMainCamera(gw::Scene& scene, PlayerRigRefs& r) {
    scene.engine().ModuleOrCreate<gw::CameraBrain>();
    gw::GameObject& cam = scene.CreateObject("Main Camera");
    SetTag(cam, Tag::MainCamera);
    cam.AddComponent<gw::Camera>();
    r.camFiter = &cam.AddComponent<gw::CameraFilterEffect>(gw::CameraFilterLook::NightVision);
    r.camFiter2 = &cam.AddComponent<gw::CameraFilterEffect>(gw::CameraFilterLook::OldTelevision);
    r.camFiter->SetEnabled(false);
    r.camFiter2->SetEnabled(false);
    r.mainCamera = &cam;
}

}  // namespace

PlayerRigRefs BuildPlayerRig(gw::Scene& scene) {
    PlayerRigRefs r;
    // The look field first: its per-frame drag is then ready before the camera controls read
    // it in the same frame.
    BuildCanvas(scene, r);
    BuildCharacter(scene, r);
    BuildDrone(scene, r);
    BuildMainCamera(scene, r);
    return r;
}
