#include "scenes/Chapter3Level.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "audio/ProccessAudio.h"
#include "boot/SaveGame.h"
#include "enemies/Rua2Dau.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/GameController.h"
#include "level/LevelBounds.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/ControllerElevator.h"
#include "mechanisms/EffectsManager.h"
#include "mechanisms/Gun.h"
#include "mechanisms/GunScript.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/ProccessHandler.h"
#include "mechanisms/RayCastGun.h"
#include "mechanisms/SetBreak.h"
#include "mechanisms/SetBullet.h"
#include "mechanisms/SetPlayerInElevator.h"
#include "player/PlayerMovement.h"
#include "player/ProccessPlayer.h"
#include "puzzles/CanGat.h"
#include "puzzles/FlyItem.h"
#include "puzzles/MayDap.h"
#include "puzzles/MoveItemGame4.h"
#include "puzzles/ProccessMap3.h"
#include "puzzles/ProccessMiniGame4.h"
#include "puzzles/ProccessMinigame3_3.h"
#include "puzzles/ProcessMiniGameMap3.h"
#include "puzzles/TuLanh.h"
#include "puzzles/WaterHeal.h"
#include "scenes/AnimationSounds.h"
#include "scenes/GameSceneCore.h"
#include "scenes/LevelKit.h"
#include "scenes/SceneKit.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

using levelkit::MakeBlock;
using levelkit::MakeItem;
using levelkit::MakeMarker;
using levelkit::MakeTrigger;

namespace {

using gw::IdItem;
using gw::ShapeRole;
using gw::Vec3;

// Heights of the elevator's floors: floor 0 is the laboratory's ground, floors 1 to 5 stand one
// above the other in the tower west of the shaft.
constexpr float kFloorHeight = 6.0f;
constexpr float FloorY(int floor) {
    return kFloorHeight * static_cast<float>(floor);
}
// The shaft's front column (floors 1 to 5 open west onto it) and back column (the loop's way
// down), and the cabin's stop on the ground, east of the shaft.
constexpr float kShaftX = 40.0f;
constexpr float kShaftFrontZ = -625.0f;
constexpr float kShaftBackZ = -632.0f;
constexpr Vec3 kFloor0Stop{48, 0, -625};
// The tower's floors span x 21.5..38.5 and z -637..-613.
constexpr float kTowerX = 30.0f;
constexpr float kTowerWest = 21.5f;
constexpr float kTowerEast = 38.5f;

// The laboratory's outer walls rise above anything a jump reaches: the elevator's cabin goes
// over the top of the shaft (its roof then at about 38.6), and a jump from there at the boosted
// speed lifts the feet about 3.6 more.
constexpr float kLabWallTop = 46.0f;

// The player's spot for save points 6 to 10, on open floor (SavePointSpotTest). Save point 8's
// lies in the way between the healing tank's glass (x 48.4) and the claw machine's room (x 52),
// beside its card reader: it is stored on the way into that room, whose door may still be shut.
constexpr std::array<Vec3, 5> kSaveSpots = {Vec3{32, 1, -556}, Vec3{46, 1, -614},
                                            Vec3{50.1f, 1, -603.5f}, Vec3{83, 1, -609},
                                            Vec3{45, 1, -592}};
// The way the view faces at each of those spots (degrees about the up axis, 0 north, 90 east),
// toward where the player goes next: 6 out of the entry room's open south side; 7 to the
// elevator's ground stop; 8 to the claw room's card door; 9 to the gallery door's card reader,
// along the gallery's wall; 10 across the hall to the exit (the drone, which works the win
// button, faces the button).
constexpr std::array<float, 5> kSaveYaws = {180, 170, 25, 240, 56};

// Colours.
constexpr gw::Color kLampOff{0.2f, 0.2f, 0.2f, 1};
constexpr gw::Color kLampOn{0.2f, 1, 0.3f, 1};
constexpr gw::Color kLocked{1, 0.1f, 0.1f, 1};
constexpr gw::Color kUnlocked{0.1f, 1, 0.2f, 1};
constexpr std::array<gw::Color, 5> kCardColours = {
    gw::Color{1, 0.2f, 0.2f, 1}, gw::Color{0.2f, 0.4f, 1, 1}, gw::Color{0.2f, 0.9f, 0.3f, 1},
    gw::Color{1, 0.9f, 0.2f, 1}, gw::Color{0.8f, 0.3f, 1, 1}};

std::string Indexed(std::string_view field, int i) {
    return fmt::format("{}[{}]", field, i);
}

// Colour, kind and role of an object's greybox shape, when it has one.
void Tint(gw::GameObject& obj, gw::Color c) {
    if (gw::MeshShape* m = obj.GetComponent<gw::MeshShape>()) m->SetColor(c);
}
void Kind(gw::GameObject& obj, gw::ShapeKind k) {
    if (gw::MeshShape* m = obj.GetComponent<gw::MeshShape>()) m->SetKind(k);
}
gw::MaterialRef Mat(std::string name, gw::Color c = {1, 1, 1, 1}) {
    return std::make_shared<gw::Material>(std::move(name), c);
}

// A wall: solid on "wall" and an obstacle to the walkable mesh.
gw::GameObject& Wall(gw::Scene& scene, std::string name, gw::Transform* parent, Vec3 pos,
                     Vec3 size) {
    // The kit makes every wall an obstacle to the walkable mesh.
    return MakeBlock(scene, std::move(name), parent, pos, size, ShapeRole::Wall);
}

gw::GameObject& Floor(gw::Scene& scene, std::string name, gw::Transform* parent, Vec3 pos,
                      Vec3 size) {
    return MakeBlock(scene, std::move(name), parent, pos, size, ShapeRole::Floor);
}

// A door whose panel is an obstacle to the walkable mesh while it stands.
OpenDoor& MakeDoor(gw::Scene& scene, std::string name, gw::Transform& parent, Vec3 pos,
                   Vec3 panelSize) {
    return levelkit::MakeDoor(scene, std::move(name), parent, pos, panelSize, true);
}

// A control with its lamp: slot 0 the body, slot 1 the lamp.
Btn_OpenDoor& MakeControl(gw::Scene& scene, std::string name, gw::Transform& parent, Vec3 pos,
                          IdItem kind, Tag tag) {
    Btn_OpenDoor& b = levelkit::MakeDoorControl(scene, std::move(name), parent, pos,
                                                static_cast<int>(kind), tag, {kLocked, kUnlocked});
    b.MeshRenderer = &b.gameObject().AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>(2));
    return b;
}

// A renderer whose box is its transform's unit box (for spots and landing areas).
gw::Renderer& AreaRenderer(gw::GameObject& obj) {
    return obj.AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>{},
                                          gw::Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}});
}

void PlaceCamera(GameController& gc, int id, Vec3 pos, Vec3 euler) {
    if (id < 0 || id >= static_cast<int>(gc.cameras.size()) || !gc.cameras[id]) return;
    gc.cameras[id]->transform().SetPosition(pos);
    gc.cameras[id]->transform().SetEulerAngles(euler);
}

// Everything the level's pieces need to reach while it is being built.
struct Lab {
    gw::Scene& scene;
    const GameSceneCore& core;
    Map3& map;
    gw::Transform& root;
    ProccessMap3& main;
};

// Shell: the ground's walls, the entry room, the tower's floors, the rooms' walls.
void BuildShell(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::GameObject& shell = MakeMarker(s, "Shell", &lab.root, {});
    gw::Transform* t = &shell.transform();
    // The laboratory's outer walls around the ground (x 20..100, z -650..-550).
    Wall(s, "WallNorth", t, {60, kLabWallTop / 2, -550}, {80, kLabWallTop, 1});
    Wall(s, "WallSouth", t, {60, kLabWallTop / 2, -650}, {80, kLabWallTop, 1});
    Wall(s, "WallWest", t, {20, kLabWallTop / 2, -600}, {1, kLabWallTop, 100});
    Wall(s, "WallEast", t, {100, kLabWallTop / 2, -600}, {1, kLabWallTop, 100});
    // The entry room: open to the south between x 28 and 36.
    Wall(s, "EntryWest", t, {24, 2, -556}, {1, 4, 12});
    Wall(s, "EntryEast", t, {40, 2, -556}, {1, 4, 12});
    Wall(s, "EntrySouthW", t, {26, 2, -562}, {4, 4, 1});
    Wall(s, "EntrySouthE", t, {38, 2, -562}, {4, 4, 1});

    // The tower: five floors with railings, open east onto the shaft's front column.
    for (int f = 1; f <= 5; ++f) {
        const float y = FloorY(f);
        gw::GameObject& level = MakeMarker(s, fmt::format("Floor{}", f), t, {0, 0, 0});
        gw::Transform* lt = &level.transform();
        if (f == 3) {
            // Floor 3 has a broken strip: a hole between x 30 and 34 at its north edge.
            Floor(s, "Slab", lt, {kTowerX, y - 0.25f, -627}, {17, 0.5f, 20});
            Floor(s, "SlabNW", lt, {25.75f, y - 0.25f, -615}, {8.5f, 0.5f, 4});
            Floor(s, "SlabNE", lt, {36.25f, y - 0.25f, -615}, {4.5f, 0.5f, 4});
        } else {
            Floor(s, "Slab", lt, {kTowerX, y - 0.25f, -625}, {17, 0.5f, 24});
        }
        Wall(s, "RailWest", lt, {kTowerWest, y + 0.6f, -625}, {0.3f, 1.2f, 24});
        Wall(s, "RailNorth", lt, {kTowerX, y + 0.6f, -613}, {17, 1.2f, 0.3f});
        Wall(s, "RailSouth", lt, {kTowerX, y + 0.6f, -637}, {17, 1.2f, 0.3f});
        Wall(s, "RailEastN", lt, {kTowerEast, y + 0.6f, -618.25f}, {0.3f, 1.2f, 10.5f});
        Wall(s, "RailEastS", lt, {kTowerEast, y + 0.6f, -631.75f}, {0.3f, 1.2f, 10.5f});
        // Floors 3 to 5 keep a locked room at their west end (x 21.5..27).
        if (f >= 3) {
            Wall(s, "RoomWallN", lt, {27, y + 1.5f, -617.5f}, {0.3f, 3, 9});
            Wall(s, "RoomWallS", lt, {27, y + 1.5f, -632.5f}, {0.3f, 3, 9});
        }
    }
    // The claw machine's room (card door 10 in its west wall).
    Wall(s, "ClawRoomN", t, {61, 2.5f, -591}, {18, 5, 0.5f});
    Wall(s, "ClawRoomS", t, {61, 2.5f, -606}, {18, 5, 0.5f});
    Wall(s, "ClawRoomE", t, {70, 2.5f, -598.5f}, {0.5f, 5, 15});
    Wall(s, "ClawRoomWN", t, {52, 2.5f, -594.25f}, {0.5f, 5, 6.5f});
    Wall(s, "ClawRoomWS", t, {52, 2.5f, -603.75f}, {0.5f, 5, 4.5f});
    // The fridge and gallery's room (card door 12 in its north wall).
    Wall(s, "GalleryW", t, {72, 4, -632.5f}, {0.5f, 8, 35});
    Wall(s, "GalleryNW", t, {76, 4, -615}, {8, 8, 0.5f});
    Wall(s, "GalleryNE", t, {93, 4, -615}, {14, 8, 0.5f});
    // The exit's room in the north-east corner (the exit door in its west wall).
    Wall(s, "ExitRoomS", t, {96, 2.5f, -575}, {8, 5, 0.5f});
    Wall(s, "ExitRoomWS", t, {92, 2.5f, -569}, {0.5f, 5, 12});
    Wall(s, "ExitRoomWN", t, {92, 2.5f, -553.5f}, {0.5f, 5, 7});
    // A chemical spill in the south-west corner: lose zone 2.
    Tint(MakeBlock(s, "Spill", t, {26, 0.02f, -644}, {10, 0.04f, 10}, ShapeRole::Mechanism),
         gw::Color{0.3f, 0.9f, 0.2f, 1});
    MakeTrigger(s, "GameOver2", t, {26, 1, -644}, {9, 2, 9}, Tag::GameOver);
    // The hole in floor 3: lose zone 3, just under the floor.
    MakeTrigger(s, "GameOver3", t, {32, FloorY(3) - 1.5f, -615}, {4, 1, 4}, Tag::GameOver);
}

// The multi-floor elevator: cabin, paths, floor buttons in the cabin and on the landings,
// lamps, the presence volumes and the upper floor's switch.
void BuildElevator(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform* root = &lab.root;

    gw::GameObject& p1 = MakeMarker(s, "pathManager1", root, {});
    auto& path1 = p1.AddComponent<gw::WaypointPath>();
    // Junction, floors 1 to 5, over the top, down the back, back to the junction.
    path1.SetWaypoints({{kShaftX, 0, kShaftFrontZ},
                        {kShaftX, FloorY(1), kShaftFrontZ},
                        {kShaftX, FloorY(2), kShaftFrontZ},
                        {kShaftX, FloorY(3), kShaftFrontZ},
                        {kShaftX, FloorY(4), kShaftFrontZ},
                        {kShaftX, FloorY(5), kShaftFrontZ},
                        {kShaftX, FloorY(6), kShaftFrontZ},
                        {kShaftX, FloorY(6), kShaftBackZ},
                        {kShaftX, 0, kShaftBackZ},
                        {kShaftX, 0, kShaftFrontZ}});
    gw::GameObject& p2 = MakeMarker(s, "pathManager2", root, {});
    auto& path2 = p2.AddComponent<gw::WaypointPath>();
    path2.SetWaypoints({{kShaftX, 0, kShaftFrontZ},
                        {42, 0, kShaftFrontZ},
                        {44, 0, kShaftFrontZ},
                        {46, 0, kShaftFrontZ},
                        kFloor0Stop});

    gw::GameObject& cabin = MakeMarker(s, "Elevator", root, kFloor0Stop);
    gw::Transform* ct = &cabin.transform();
    MakeBlock(s, "CabinFloor", ct, {0, -0.1f, 0}, {3, 0.2f, 3}, ShapeRole::Mechanism);
    MakeBlock(s, "CabinWallE", ct, {1.45f, 1.25f, 0}, {0.1f, 2.5f, 3}, ShapeRole::Mechanism);
    MakeBlock(s, "CabinWallN", ct, {0, 1.25f, 1.45f}, {3, 2.5f, 0.1f}, ShapeRole::Mechanism);
    MakeBlock(s, "CabinWallS", ct, {0, 1.25f, -1.45f}, {3, 2.5f, 0.1f}, ShapeRole::Mechanism);
    MakeBlock(s, "CabinRoof", ct, {0, 2.55f, 0}, {3, 0.1f, 3}, ShapeRole::Mechanism);
    cabin.AddComponent<gw::BoxCollider>(Vec3{2.6f, 2.2f, 2.6f}, Vec3{0, 1.1f, 0})
        .SetIsTrigger(true);
    cabin.SetLayer(gw::LayerMask::kIgnoreRaycast);
    auto& follower = cabin.AddComponent<gw::PathFollower>();
    follower.speed = ControllerElevator::kSpeed;
    follower.SetPath(&path2);
    ControllerElevator& elevator = cabin.AddComponent<ControllerElevator>();
    elevator.pm = &follower;
    elevator.pathManager1 = &path1;
    elevator.pathManager2 = &path2;
    elevator.SetPointPauses = {path1.waypointCount() - 1, 1, 2, 3, 4, 5};
    elevator.aus = &cabin.AddComponent<gw::AudioSource>();
    elevator.aus->SetLoop(true);
    elevator.Bind();
    lab.map.Elevator = &elevator;
    MakeMarker(s, "CabinSpot", ct, {-0.6f, 0, 0});
    // In front of the cabin's open west side, where one steps in from.
    MakeMarker(s, "CabinDoor", ct, {-2.5f, 0, 0});

    // The cabin's buttons on its east wall, floor 0 lowest.
    for (int f = 0; f <= 5; ++f) {
        gw::Items& b = MakeItem(s, fmt::format("BtnFloor{}", f), ct,
                                {1.2f, 0.8f + 0.25f * static_cast<float>(f), 0.9f - 0.36f * f},
                                static_cast<int>(IdItem::Number));
        b.transform().SetLocalScale({0.15f, 0.2f, 0.3f});
        b.Number = f;
    }
    // Everything that goes up passes this volume, so the upper floor is always switched on.
    MakeTrigger(s, "SetPlayer2", ct, {0, 1, 0}, {2.4f, 2, 2.4f}, Tag::SetPlayer);
    MakeTrigger(s, "InElevator", ct, {0, 1.1f, 0}, {2.6f, 2.2f, 2.6f}, Tag::Untagged)
        .AddComponent<SetPlayerInElevator>()
        .ControllerElevator = &elevator;

    // Landings: a call button and two lamps per floor.
    for (int f = 0; f <= 5; ++f) {
        elevator.MaterialsEnable.push_back(Mat(fmt::format("MaterialsEnable[{}]", f), kLampOn));
        elevator.MaterialsDisable.push_back(Mat(fmt::format("MaterialsDisable[{}]", f), kLampOff));
        const Vec3 base =
            f == 0 ? Vec3{45.5f, 0, -622.5f} : Vec3{kTowerEast - 1.0f, FloorY(f), -622.8f};
        gw::Items& call = MakeItem(s, fmt::format("CallFloor{}", f), root, base + Vec3{0, 1.2f, 0},
                                   static_cast<int>(IdItem::Number));
        call.Number = f;
        for (int k = 0; k < 2; ++k) {
            gw::GameObject& lamp =
                MakeBlock(s, fmt::format("Lamp{}_{}", f, k + 1), root,
                          base + Vec3{0, 2.2f, 0.4f * static_cast<float>(k) - 0.2f},
                          {0.2f, 0.2f, 0.2f}, ShapeRole::Mechanism);
            auto& r = lamp.AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>{
                f == 0 ? elevator.MaterialsEnable[0] : elevator.MaterialsDisable.back()});
            (k == 0 ? elevator.mesh1 : elevator.mesh2).push_back(&r);
        }
    }
}

// The press machines along the hall, the tank and the turtle's glass.
void BuildPresses(Lab& lab, std::array<gw::GameObject*, 6>& models) {
    gw::Scene& s = lab.scene;
    gw::Transform* root = &lab.root;
    ProccessMap3& main = lab.main;

    gw::GameObject& tankObj = MakeMarker(s, "WaterHeal", root, {45, 0, -600});
    tankObj.transform().SetLocalScale({1, 0, 1});
    WaterHeal& tank = tankObj.AddComponent<WaterHeal>();
    lab.map.WaterHeal = &tank;
    gw::GameObject& water = MakeMarker(s, "Water", &tankObj.transform(), {0, 3, 0});
    water.AddComponent<gw::MeshShape>(gw::ShapeKind::Cylinder, ShapeRole::Mechanism)
        .SetColor(gw::Color{0.2f, 0.8f, 0.9f, 1});
    water.transform().SetLocalScale({6, 3, 6});
    main.Water = &water;
    // The tank's glass and base are solid; the water inside is not.
    Wall(s, "TankBase", root, {45, 0.25f, -600}, {7, 0.5f, 7});
    Wall(s, "TankGlassN", root, {45, 3, -596.6f}, {7, 6, 0.2f});
    Wall(s, "TankGlassS", root, {45, 3, -603.4f}, {7, 6, 0.2f});
    Wall(s, "TankGlassW", root, {41.6f, 3, -600}, {0.2f, 6, 7});
    Wall(s, "TankGlassE", root, {48.4f, 3, -600}, {0.2f, 6, 7});
    gw::GameObject& tru =
        MakeBlock(s, "Tru", root, {40, 3, -604.5f}, {0.6f, 6, 0.6f}, ShapeRole::Mechanism);
    main.Tru = &tru.transform();
    lab.map.Target = &MakeMarker(s, "Target", root, {45, 4, -600}).transform();

    for (int m = 0; m < 6; ++m) {
        const Vec3 at{30.0f + 6.0f * static_cast<float>(m), 1, -585};
        gw::Items& item =
            MakeItem(s, Indexed("Maydaps", m), root, at, static_cast<int>(IdItem::MayDap));
        gw::GameObject& obj = item.gameObject();
        obj.transform().SetLocalScale({1.6f, 2, 1.6f});
        obj.AddComponent<gw::NavMeshWalkable>(false);
        MayDap& machine = obj.AddComponent<MayDap>();
        machine.IdMayDap = m;
        machine.MeshRenderer = &obj.AddComponent<gw::Renderer>(std::vector<gw::MaterialRef>(2));
        machine.BangMau = Mat("BangMau", {0.6f, 0.6f, 0.65f, 1});
        machine.Mats = {Mat("MayDapLoaded", {1, 0.8f, 0.2f, 1}),
                        Mat("MayDapPressed", {0.2f, 0.8f, 1, 1})};
        auto& anim = obj.AddComponent<gw::Animator>();
        anim.AddState("Idle");
        anim.AddState("Press", 1.2f);
        anim.AddState("Pressed");
        anim.SetNextState("Press", "Pressed");
        // Only from rest: the pressed machine stays pressed.
        anim.AddTransition("Press", "status", MayDap::kPressed, "Idle");
        const gw::Ref<MayDap> self(&machine);
        anim.AddStateEvent("Press", 1.15f, [self] {
            if (MayDap* d = self.get()) d->SetFinish();
        });
        machine.Animator = &anim;
        machine.WaterHealRua = &MakeMarker(s, "WaterHealRua", &obj.transform(), {0, 0.6f, 0});
        machine.WaterHealRua->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere,
                                                          ShapeRole::Mechanism);
        machine.WaterHealRua->SetActive(false);
        // The lever stands beside the machine, on the side of the next one.
        gw::Items& leverItem = MakeItem(s, "canGat", &obj.transform(), {0.9f, 0.1f, 0},
                                        static_cast<int>(IdItem::CanGat), Tag::None);
        leverItem.transform().SetLocalScale({0.25f, 0.4f, 0.25f});
        CanGat& lever = leverItem.gameObject().AddComponent<CanGat>();
        lever.MayDap = &machine;
        auto& leverAnim = leverItem.gameObject().AddComponent<gw::Animator>();
        leverAnim.AddState("Up");
        leverAnim.AddState("Down", 0.5f);
        leverAnim.MapStatus(CanGat::kPulled, "Down");
        lever.Animator = &leverAnim;
        machine.canGat = &leverItem.gameObject();
        machine.canGatScript = &lever;
        main.Maydaps.push_back(&machine);
    }

    // The turtle's piece models, shown in a machine once laid in.
    gw::GameObject& holder = MakeMarker(s, "ManhRuasObject", &main.transform(), {});
    for (int n = 0; n < 6; ++n) {
        gw::GameObject& model =
            MakeMarker(s, Indexed("ManhRuasObject", n), &holder.transform(), {});
        model.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Item);
        model.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        model.SetActive(false);
        models[static_cast<size_t>(n)] = &model;
        main.ManhRuasObject.push_back(&model);
    }

    // The two-headed turtle in its glass south of the tank.
    gw::GameObject& glass = MakeMarker(s, "SetBreak", root, {45, 0, -612});
    SetBreak& breakable = glass.AddComponent<SetBreak>();
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.5708f;
        gw::GameObject& piece = MakeBlock(s, Indexed("bodys", i), &glass.transform(),
                                          {1.6f * std::sin(a), 1.5f, 1.6f * std::cos(a)},
                                          {1.2f, 3, 0.1f}, ShapeRole::Scenery, "Default");
        piece.transform().SetLocalEulerAngles({0, glm::degrees(a), 0});
        auto& body = piece.AddComponent<gw::Rigidbody>();
        body.SetIsKinematic(true);
        breakable.bodys.push_back(&body);
    }
    gw::GameObject& turtle = MakeMarker(s, "ConRua", root, {45, 0, -612});
    turtle.transform().SetLocalScale({0, 0, 0});
    gw::GameObject& body = MakeMarker(s, "Body", &turtle.transform(), {0, 0.5f, 0});
    body.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Enemy);
    body.transform().SetLocalScale({1.2f, 0.8f, 1.6f});
    turtle.AddComponent<gw::BoxCollider>(Vec3{1.2f, 1, 1.6f}, Vec3{0, 0.5f, 0}).SetIsTrigger(true);
    turtle.SetLayer(gw::LayerMask::kIgnoreRaycast);
    auto& agent = turtle.AddComponent<gw::NavMeshAgent>();
    agent.speed = 6;
    agent.acceleration = 20;
    agent.stoppingDistance = 0;
    auto& tAnim = turtle.AddComponent<gw::Animator>();
    tAnim.AddState("Stand");
    tAnim.AddState("Run", 1, true);
    tAnim.AddState("Attack", 1);
    tAnim.MapStatus(Rua2Dau::kStand, "Stand");
    tAnim.MapStatus(Rua2Dau::kChase, "Run");
    tAnim.MapStatus(Rua2Dau::kAttack, "Attack");
    Rua2Dau& rua = turtle.AddComponent<Rua2Dau>();
    rua.Agent = &agent;
    rua.animator = &tAnim;
    rua.SetBreak = &breakable;
    turtle.SetActive(false);
    lab.map.ConRua = &turtle;
    lab.map.rua = &rua;
    main.rua = &rua;

    // The win button on the tank's north side: only the drone-move button works it.
    Btn_OpenDoor& win =
        MakeControl(s, "BtnWin", *root, {45, 2.4f, -596.2f}, IdItem::NutBamDrone, Tag::None);
    win.IdDoor = 12;
    win.target = &MakeMarker(s, "BtnWinTarget", root, {45, 4, -595}).transform();
    lab.map.BtnWin = &win;
}

// The card doors, their readers and the key cards brought out by piece 4.
void BuildCardDoors(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform& root = lab.root;
    struct CardDoor {
        Vec3 door;
        Vec3 panel;
        Vec3 reader;
        Vec3 wall;
        Vec3 wallSize;
    };
    // Record n (door 8 + n) takes card colour 4 - n.
    const std::array<CardDoor, 5> kDoors = {{
        // 8: floor 3's room.
        {{27, FloorY(3), -625},
         {0.3f, 3, 6},
         {27.6f, FloorY(3) + 1.2f, -621.4f},
         {26.5f, FloorY(3) + 1.5f, -625},
         {0.2f, 3, 6}},
        // 9: floor 4's room.
        {{27, FloorY(4), -625},
         {0.3f, 3, 6},
         {27.6f, FloorY(4) + 1.2f, -621.4f},
         {26.5f, FloorY(4) + 1.5f, -625},
         {0.2f, 3, 6}},
        // 10: the claw machine's room.
        {{52, 0, -599.5f},
         {0.5f, 5, 4},
         {51.3f, 1.2f, -602.3f},
         {52.6f, 1.5f, -599.5f},
         {0.2f, 3, 4}},
        // 11: floor 5's room.
        {{27, FloorY(5), -625},
         {0.3f, 3, 6},
         {27.6f, FloorY(5) + 1.2f, -621.4f},
         {26.5f, FloorY(5) + 1.5f, -625},
         {0.2f, 3, 6}},
        // 12: the fridge and gallery's room.
        {{83, 0, -615}, {6, 5, 0.5f}, {79.2f, 1.2f, -614.3f}, {83, 1.5f, -615.6f}, {6, 3, 0.2f}},
    }};
    for (int n = 0; n < 5; ++n) {
        const CardDoor& d = kDoors[static_cast<size_t>(n)];
        OpenDoor& door = MakeDoor(s, Indexed("Doors", n), root, d.door, d.panel);
        door.Card = true;
        door.idDoor = 8 + n;
        // A light barrier behind each card door that only the card takes away.
        door.walls = &Wall(s, Indexed("walls", n), &root, d.wall, d.wallSize);
        Btn_OpenDoor& reader =
            MakeControl(s, Indexed("OpenDoors", n), root, d.reader, IdItem::NutBam, Tag::Item);
        reader.IdCard = 4 - n;
        reader.OpenDoor = &door;
        door.Btn_OpenDoor = &reader;
        lab.map.Doors.push_back(&door);
        lab.map.OpenDoors.push_back(&reader);
    }

    // A locker east of the gallery's card door, with a button of its own beside it: not the
    // reader. Its panel leaves the walkable mesh alone.
    Btn_OpenDoor& lockerButton = MakeControl(s, "GalleryLockerButton", root, {88.3f, 1.2f, -614.5f},
                                             IdItem::NutBam, Tag::Item);
    OpenDoor& locker =
        levelkit::MakeDoor(s, "GalleryLocker", root, {90, 0, -614.6f}, {1.4f, 2.2f, 0.2f});
    lockerButton.OpenDoor = &locker;
    locker.Btn_OpenDoor = &lockerButton;
    // A service door in the hall's west wall, walled up behind: its button opens it onto bare
    // wall. Its panel too leaves the walkable mesh alone.
    Btn_OpenDoor& serviceButton = MakeControl(s, "ServiceDoorButton", root, {20.75f, 1.2f, -593.4f},
                                              IdItem::NutBam, Tag::Item);
    OpenDoor& service =
        levelkit::MakeDoor(s, "ServiceDoor", root, {20.6f, 0, -595}, {0.2f, 2.6f, 1.6f});
    serviceButton.OpenDoor = &service;
    service.Btn_OpenDoor = &serviceButton;

    // The key cards, by colour, beside piece 4 on floor 2.
    gw::GameObject& cards = MakeMarker(s, "Cards", &root, {26, FloorY(2), -630});
    for (int c = 0; c < 5; ++c) {
        gw::Items& card =
            MakeItem(s, Indexed("KeyCards", c), &cards.transform(),
                     {0, 0.2f, 1.2f * static_cast<float>(c)}, static_cast<int>(IdItem::Card));
        card.IdCard = c;
        Tint(card.gameObject(), kCardColours[static_cast<size_t>(c)]);
        lab.map.KeyCards.push_back(&card.gameObject());
    }
    cards.SetActive(false);
    lab.main.Cards = &cards;
}

// Pieces and shapes lying about.
void BuildPickups(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform& root = lab.root;
    const auto piece = [&](int n, Vec3 at) -> gw::Items& {
        gw::Items& p =
            MakeItem(s, Indexed("ManhRuas", n), &root, at, static_cast<int>(IdItem::ManhRua));
        p.ManhRua = n;
        return p;
    };
    lab.map.ManhRuas.assign(6, nullptr);
    lab.map.ManhRuas[1] = &piece(1, {32, 0.2f, -570}).gameObject();
    lab.map.ManhRuas[0] = &piece(0, {30, FloorY(1) + 0.2f, -628}).gameObject();
    lab.map.ManhRuas[4] = &piece(4, {30, FloorY(2) + 0.2f, -628}).gameObject();
    lab.map.ManhRuas[2] = &piece(2, {24, FloorY(3) + 0.2f, -625}).gameObject();
    // Piece 5 is the claw machine's prize and piece 3 rides a balloon: both are built with
    // their mini-games.

    // Shapes, by shape: floors 1 and 2, and the locked rooms of floors 3 to 5.
    constexpr std::array<Vec3, 5> kShapes = {
        Vec3{34, FloorY(1) + 0.2f, -630}, Vec3{34, FloorY(2) + 0.2f, -620},
        Vec3{24, FloorY(3) + 0.2f, -629}, Vec3{24, FloorY(4) + 0.2f, -625},
        Vec3{24, FloorY(5) + 0.2f, -625}};
    for (int i = 0; i < 5; ++i) {
        gw::Items& shape = MakeItem(s, Indexed("TronVuongObject", i), &root, kShapes[i],
                                    static_cast<int>(IdItem::TronVuong));
        shape.TronVuong = i;
        Kind(shape.gameObject(), i == 0 ? gw::ShapeKind::Sphere : gw::ShapeKind::Box);
        lab.main.TronVuongObject.push_back(&shape.gameObject());
    }
}

// Mini-game three: the claw machine, its controls, its prize and the hopping decoy.
void BuildClawMachine(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform* root = &lab.root;
    GameController& gc = *lab.core.gameController;

    // The cabinet: a pit floor at height 8 with glass around it; the claw runs above.
    Wall(s, "ClawCabinet", root, {62, 4, -598.57f}, {8, 8, 7});
    Wall(s, "ClawGlassS", root, {62, 12, -602.2f}, {8, 8, 0.1f})
        .SetLayer(gw::LayerMask::NameToLayer("line"));
    Wall(s, "ClawGlassN", root, {62, 12, -594.9f}, {8, 8, 0.1f})
        .SetLayer(gw::LayerMask::NameToLayer("line"));
    Wall(s, "ClawGlassE", root, {66.1f, 12, -598.57f}, {0.1f, 8, 7})
        .SetLayer(gw::LayerMask::NameToLayer("line"));

    gw::GameObject& controls = MakeMarker(s, "MiniGame3", root, ProccessMinigame3_3::kRestPosition);
    ProccessMinigame3_3& claw = controls.AddComponent<ProccessMinigame3_3>();
    claw.aus = &controls.AddComponent<gw::AudioSource>();
    claw.aus->SetLoop(true);
    claw.joystick = gc.playerMovement ? gc.playerMovement->joystick : nullptr;
    claw.minCamAngleX = 55.5f;
    claw.maxCamAngleX = 65.0f;
    claw.minCamAngleZ = -601.5f;
    claw.maxCamAngleZ = -595.5f;
    claw.CongTac = &MakeBlock(s, "CongTac", root, {57.2f, 9.2f, -601.2f}, {0.15f, 0.9f, 0.15f},
                              ShapeRole::Mechanism);
    lab.map.MiniGame3 = &claw;

    gw::GameObject& tay =
        MakeMarker(s, "TayCam", root, {61.58f, ProccessMinigame3_3::kClawUp, -598.57f});
    MakeBlock(s, "ClawArm", &tay.transform(), {0, 0.4f, 0}, {0.15f, 0.8f, 0.15f},
              ShapeRole::Mechanism);
    gw::GameObject& grabber = MakeBlock(s, "Grabber", &tay.transform(), {0, -0.6f, 0},
                                        {0.7f, 0.3f, 0.7f}, ShapeRole::Mechanism, "Default");
    SetTag(grabber, Tag::None);
    ProccessHandler& hand = grabber.AddComponent<ProccessHandler>();
    hand.Childrent = &MakeMarker(s, "Childrent", &tay.transform(), {0, -0.95f, 0}).transform();
    // The hold outlasts the claw's way back up, so the player can steer the prize over the
    // front edge before it drops.
    hand.timeMin = 3.5f;
    hand.timeMax = 4.5f;
    auto& handAnim = grabber.AddComponent<gw::Animator>();
    handAnim.AddState("Open");
    handAnim.AddState("Grab");
    handAnim.AddState("Release");
    handAnim.MapStatus(ProccessHandler::kGrab, "Grab");
    handAnim.MapStatus(ProccessHandler::kRelease, "Release");
    hand.aniHandler = &handAnim;
    claw.TayCam = &tay;
    lab.map.TayCam = &tay;

    // The prize: piece 5 under the claw's start, on a falling body.
    gw::Items& prize = MakeItem(s, Indexed("ManhRuas", 5), root, {61.58f, 8.25f, -598.57f},
                                static_cast<int>(IdItem::ManhRua));
    prize.ManhRua = 5;
    prize.gameObject().transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    prize.Rigidbody = &prize.gameObject().AddComponent<gw::Rigidbody>();
    prize.Rigidbody->SetFreezeRotation(true);
    lab.map.ManhRuas[5] = &prize.gameObject();

    // The grab control within reach of camera 14, on "Controller".
    gw::GameObject& grab = MakeBlock(s, "GrabControl", root, {56.8f, 9.6f, -600.7f},
                                     {0.5f, 0.5f, 0.5f}, ShapeRole::Item, "Controller");
    (void)grab;
    // The panel that enters the mini-game, at the cabinet's front.
    gw::Items& panel = MakeItem(s, "BanDieuKhien", root, {57.4f, 1.2f, -601},
                                static_cast<int>(IdItem::ControllerMap3));
    lab.map.BanDieuKhien = &panel.gameObject();

    // A decoy piece hops about the pit from the scene's start.
    gw::GameObject& decoy = MakeMarker(s, "ManhRua", root, {63.5f, 8.3f, -597});
    decoy.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Scenery);
    decoy.transform().SetLocalScale({0.35f, 0.35f, 0.35f});
    lab.map.ManhRua = &decoy;
    ProcessMiniGameMap3& hopper = decoy.AddComponent<ProcessMiniGameMap3>();
    hopper.Item = &decoy.transform();
    for (int i = 0; i < 2; ++i) {
        gw::GameObject& spot = MakeMarker(s, Indexed("rends", i), root,
                                          {64.5f, 8.3f, -600.5f + 3.5f * static_cast<float>(i)});
        spot.transform().SetLocalScale({2, 0.1f, 1.5f});
        hopper.rends.push_back(&AreaRenderer(spot));
    }

    // Cameras: 14 plays the machine; 17 and 18 show it on the approach (cue 6).
    PlaceCamera(gc, 14, {52.5f, 12.5f, -598.57f}, {10, 90, 0});
    PlaceCamera(gc, 17, {54, 3, -593}, {-10, 120, 0});
    PlaceCamera(gc, 18, {58, 16, -604}, {40, 30, 0});
    MakeTrigger(s, "SetCamera6", root, {55, 1, -598.5f}, {2, 2, 6}, Tag::SetCamera);
}

// The fridge, its slots and the balloon gallery it opens.
void BuildFridgeAndGallery(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform* root = &lab.root;
    GameController& gc = *lab.core.gameController;

    gw::GameObject& fridgeObj = MakeMarker(s, "tuLanh", root, {76, 0, -628});
    TuLanh& fridge = fridgeObj.AddComponent<TuLanh>();
    Wall(s, "FridgeBody", &fridgeObj.transform(), {-1, 1.5f, 0}, {1.5f, 3, 3});
    gw::GameObject& fridgeDoor =
        Wall(s, "FridgeDoor", &fridgeObj.transform(), {0.4f, 1.5f, 0}, {0.2f, 3, 3});
    auto& fAnim = fridgeObj.AddComponent<gw::Animator>();
    fAnim.AddState("Closed");
    fAnim.AddState("Open", 1);
    fAnim.MapStatus(TuLanh::kOpen, "Open");
    const gw::Ref<gw::GameObject> door(&fridgeDoor);
    fAnim.AddStateEvent("Open", 0, [door] {
        if (gw::GameObject* d = door.get()) d->SetActive(false);
    });
    fridge.animator = &fAnim;
    // The starter of the gallery sits inside, usable once the fridge is open.
    gw::Items& starter = MakeItem(s, "SetGame", &fridgeObj.transform(), {-0.1f, 0.8f, 0},
                                  static_cast<int>(IdItem::MiniGame4), Tag::None);
    fridge.SetGame = &starter.gameObject();
    for (int i = 0; i < 5; ++i) {
        gw::Items& slot = MakeItem(s, fmt::format("FridgeSlot{}", i), root,
                                   {77.2f, 0.5f + 0.3f * static_cast<float>(i), -629.6f},
                                   static_cast<int>(IdItem::DatVong));
        slot.TronVuong = i;
        slot.transform().SetLocalScale({0.2f, 0.2f, 0.4f});
        gw::GameObject& shown = MakeMarker(s, Indexed("meshTronVuong", i), &fridgeObj.transform(),
                                           {1.2f, 0.5f + 0.3f * static_cast<float>(i), -1.6f});
        auto& mesh = shown.AddComponent<gw::Renderer>();
        mesh.SetEnabled(false);
        fridge.meshTronVuong.push_back(&mesh);
    }
    lab.map.tuLanh = &fridge;
    lab.main.tuLanh = &fridge;

    // The gallery: camera 15 looks north (+z) at three balloons.
    PlaceCamera(gc, 15, {88, 2.5f, -645}, {-8.198f, 0, 0});
    gw::GameObject* cam15 = gc.cameras.size() > 15 ? gc.cameras[15] : nullptr;
    gw::GameObject& gallery = MakeMarker(s, "MiniGame4", root, {88, 0, -622});
    ProccessMiniGame4& game = gallery.AddComponent<ProccessMiniGame4>();
    lab.map.MiniGame4 = &game;
    gw::GameObject& landing = MakeMarker(s, "Landing", root, {88, 0.6f, -632});
    landing.transform().SetLocalScale({8, 0.4f, 4});
    gw::Renderer& landingArea = AreaRenderer(landing);
    for (int b = 0; b < 3; ++b) {
        const float y = 4.0f + 1.5f * static_cast<float>(b);
        gw::GameObject& pathObj = MakeMarker(s, Indexed("BallonPath", b), root, {});
        auto& path = pathObj.AddComponent<gw::WaypointPath>();
        path.SetWaypoints(
            {{81, y, -622.0f + b}, {88, y + 0.8f, -622.0f + b}, {95, y, -622.0f + b}});
        gw::GameObject& balloon = MakeMarker(s, Indexed("Balloons", b), root, {81, y, -622});
        SetTag(balloon, Tag::Ballon);
        balloon.SetLayer(gw::LayerMask::kDefault);
        auto& sphere = balloon.AddComponent<gw::SphereCollider>(0.7f);
        auto& follower = balloon.AddComponent<gw::PathFollower>();
        follower.SetPath(&path);
        follower.speed = 1;
        follower.loopMode = gw::PathLoopMode::PingPong;
        MoveItemGame4& mover = balloon.AddComponent<MoveItemGame4>();
        mover.pm = &follower;
        mover.PointStart = b;
        mover.collider = &sphere;
        gw::GameObject& shell = MakeMarker(s, "VoBong", &balloon.transform(), {});
        shell.AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Scenery)
            .SetColor(gw::Color{1, 0.3f, 0.4f, 1});
        shell.transform().SetLocalScale({1.4f, 1.4f, 1.4f});
        for (int k = 0; k < 2; ++k) {
            gw::GameObject& bit = MakeMarker(s, Indexed("rbs", k), &shell.transform(),
                                             {0.2f * (k ? 1.0f : -1.0f), 0, 0});
            bit.AddComponent<gw::SphereCollider>(0.2f);
            bit.SetLayer(gw::LayerMask::NameToLayer("wall"));
            auto& rb = bit.AddComponent<gw::Rigidbody>();
            rb.SetIsKinematic(true);
            mover.rbs.push_back(&rb);
        }
        mover.VoBong = &shell.transform();
        game.moveItemGame4s.push_back(&mover);
        // Balloon 0 carries a bomb, balloon 1 turtle piece 3, balloon 2 nothing.
        if (b == 2) continue;
        gw::GameObject* cargo = nullptr;
        if (b == 0) {
            cargo = &MakeMarker(s, "Bom", &balloon.transform(), {0, -0.2f, 0});
            cargo->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Enemy);
            cargo->AddComponent<gw::SphereCollider>(0.5f);
            cargo->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        } else {
            gw::Items& piece = MakeItem(s, Indexed("ManhRuas", 3), &balloon.transform(),
                                        {0, -0.2f, 0}, static_cast<int>(IdItem::ManhRua));
            piece.ManhRua = 3;
            cargo = &piece.gameObject();
            lab.map.ManhRuas[3] = cargo;
        }
        auto& rb = cargo->AddComponent<gw::Rigidbody>();
        rb.SetIsKinematic(true);
        rb.SetFreezeRotation(true);
        FlyItem& fly = cargo->AddComponent<FlyItem>();
        fly.Renderer = &landingArea;
        fly.Rigidbody = &rb;
        fly.IsBom = b == 0;
        mover.FlyItem = &fly;
    }

    // The gallery's gun: the muzzle under camera 15, the aim ray from the view's middle.
    gw::GameObject& gunObj = MakeMarker(s, "Bullet", root, {88, 2, -644});
    GunScript& gun = gunObj.AddComponent<GunScript>();
    gun.RayCastGun = &gunObj.AddComponent<RayCastGun>();
    auto& gunAnim = gunObj.AddComponent<gw::Animator>();
    gunAnim.AddState("Idle");
    gunAnim.AddState("Fire", 0.3f);
    gunAnim.AddState("Reload", 1);
    gunAnim.MapStatus(Gun::kIdle, "Idle");
    gunAnim.MapStatus(Gun::kFire, "Fire");
    gunAnim.MapStatus(Gun::kReload, "Reload");
    Gun& gunSet = gunObj.AddComponent<Gun>();
    gunSet.animator = &gunAnim;
    gun.gunSet = &gunSet;
    gw::Transform* muzzleParent = cam15 ? &cam15->transform() : &gunObj.transform();
    gun.Gun = &MakeMarker(s, "GunMuzzle", muzzleParent, {0.3f, -0.3f, 0.6f}).transform();
    gun.TargetFire = &MakeMarker(s, "TargetFire", root, {88, 6, -616});
    gun.Bullet = [] {
        auto bullet = gw::GameObject::Create("GalleryBullet");
        SetTag(*bullet, Tag::Bullet);
        bullet->SetLayer(gw::LayerMask::kIgnoreRaycast);
        // Tiny at first: the flight grows it twentyfold.
        bullet->AddComponent<gw::SphereCollider>(0.035f).SetIsTrigger(true);
        auto shell = gw::GameObject::Create("Shell");
        shell->transform().SetLocalScale({0.06f, 0.06f, 0.06f});
        shell->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Item);
        bullet->AddChild(std::move(shell));
        BulletFire& fire = bullet->AddComponent<BulletFire>();
        fire.speed = 60;
        fire.CheckMiniGame4 = true;
        bullet->AddComponent<SetBullet>().BulletFire = &fire;
        return bullet;
    };
    lab.map.Bullet = &gun;
}

// The finale's pieces: lights, ambience, smoke and explosions, the exit.
void BuildFinale(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform* root = &lab.root;
    GameController& gc = *lab.core.gameController;
    ProccessMap3& main = lab.main;

    constexpr std::array<Vec3, 4> kLights = {Vec3{35, 7, -590}, Vec3{55, 7, -590},
                                             Vec3{45, 7, -610}, Vec3{45, 7, -580}};
    for (int i = 0; i < 4; ++i) {
        gw::GameObject& lamp = MakeMarker(s, Indexed("Lights", i), root, kLights[i]);
        auto& light = lamp.AddComponent<gw::Light>(
            gw::LightType::Point, 1.0f,
            i >= 2 ? gw::Color{1, 0.2f, 0.2f, 1} : gw::Color{1, 1, 1, 1});
        light.SetRange(20);
        if (i >= 2) light.SetEnabled(false);
        main.Lights.push_back(&light);
    }
    main.LightMain = gc.LightMain ? &gc.LightMain->gameObject() : nullptr;
    main.colorsEnv = {gw::Color{0.05f, 0.05f, 0.1f, 1}, gw::Color{0.45f, 0.08f, 0.08f, 1}};
    main.aus = &main.gameObject().AddComponent<gw::AudioSource>();
    main.aus->SetLoop(true);

    gw::GameObject& effects = MakeMarker(s, "EffectsManager", root, {45, 1, -600});
    EffectsManager& fx = effects.AddComponent<EffectsManager>();
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 off{static_cast<float>(i) - 1.5f, 0, 0};
        fx.Smokes[i] =
            &MakeMarker(s, Indexed("Smokes", static_cast<int>(i)), &effects.transform(), off);
        fx.Nos[i] = &MakeMarker(s, Indexed("Nos", static_cast<int>(i)), &effects.transform(), off);
        fx.Smokes[i]->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Scenery);
        fx.Nos[i]->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Enemy);
        fx.Smokes[i]->SetActive(false);
        fx.Nos[i]->SetActive(false);
    }
    fx.EffectNo = &MakeMarker(s, "EffectNo", root, {88, 3, -625});
    fx.EffectNo->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Enemy);
    fx.EffectNo->SetActive(false);

    // The exit: its door opens for the turtle's entrance; the win zone lies behind it.
    OpenDoor& exit = MakeDoor(s, "CuaWIn", *root, {92, 0, -560}, {0.5f, 5, 6});
    lab.map.CuaWIn = &exit;
    MakeTrigger(s, "GameWin2", root, {96.5f, 1, -562.5f}, {7, 2, 24}, Tag::GameWin);

    // The upper floors' lamps, switched on by the cabin's floor volume.
    gw::GameObject& tang2 = MakeMarker(s, "Tang2", root, {kTowerX, FloorY(3), -625});
    tang2.AddComponent<gw::Light>(gw::LightType::Point, 0.8f).SetRange(30);
    tang2.SetActive(false);
    main.Tang2 = &tang2;
    lab.map.SetLightMap = &MakeMarker(s, "SetLightMap", root, {45, 8, -600});

    // Camera 16: the tank and the win button.
    PlaceCamera(gc, 16, {45, 6, -588}, {15, 180, 0});
}

// Save points, area markers, the cue that shows piece 1, and the drone's spots.
void BuildTriggers(Lab& lab) {
    gw::Scene& s = lab.scene;
    gw::Transform* root = &lab.root;
    MakeTrigger(s, "SetCamera7", root, {32, 1, -563.5f}, {8, 2, 1}, Tag::SetCamera);
    MakeTrigger(s, "Save_07", root, {46, 1, -616}, {4, 2, 3}, Tag::PointSave);
    MakeTrigger(s, "Save_08", root, {48, 1, -601}, {4, 2, 3}, Tag::PointSave);
    MakeTrigger(s, "Save_09", root, {83, 1, -611}, {6, 2, 3}, Tag::PointSave);

    struct Area {
        const char* name;
        Vec3 centre;
        Vec3 size;
        Vec3 drone;
        // The way the drone's view faces when the restore starts it here (degrees about the
        // up axis, 0 north): into its area, toward what it is flown to next. Area 26's spot
        // is behind the gallery's card door, where the view south shows nothing lit: it looks
        // north, out over the hall.
        float droneYaw;
    };
    const std::array<Area, 10> kAreas = {{
        {"BoxP21", {30, 2, -563}, {20, 4, 26}, {32, 3, -560}, 180},
        {"BoxP22", {42, 2, -590.5f}, {20, 4, 29}, {45, 3, -592}, 180},
        {"BoxP23", {kTowerX, FloorY(1) + 3, -625}, {17, 11.5f, 24}, {30, FloorY(1) + 2, -622}, 0},
        {"BoxP24", {kTowerX, FloorY(3) + 1.5f, -625}, {17, 3, 24}, {30, FloorY(3) + 2, -622}, 0},
        {"BoxP25", {kTowerX, FloorY(4) + 3, -625}, {17, 9, 24}, {30, FloorY(4) + 2, -622}, 0},
        {"BoxP26", {86, 2, -628}, {28, 4, 44}, {83, 3, -620}, 0},
        {"BoxP26b", {78, 2, -580}, {44, 4, 50}, {78, 3, -580}, 0},
        {"BoxP27", {61, 2, -598.5f}, {18, 4, 15}, {55, 3, -598}, 90},
        {"BoxP28", {48, 2, -619}, {16, 4, 26}, {46, 3, -618}, 170},
        {"BoxP22b", {30, 2, -630}, {20, 4, 40}, {35, 3, -640}, 0},
    }};
    EventUi& events = *lab.core.eventUi;
    for (const Area& a : kAreas) {
        MakeTrigger(s, a.name, root, a.centre, a.size, Tag::BoxDrone);
        // The number the player's area handler will read from this name.
        const std::optional<int> n = ProccessPlayer::AreaNumber(a.name);
        if (!n || std::string_view(a.name).size() != 6) continue;
        if (gw::Transform** spot = gw::ElementAt(events.Pos, *n, "EventUi.Pos"); spot && *spot) {
            (*spot)->SetPosition(a.drone);
            (*spot)->SetEulerAngles({0, a.droneYaw, 0});
        }
    }
    // Teleport spots: area 21's is the entry; the others are the area before each.
    if (events.Pos.size() > 20 && events.Pos[20]) events.Pos[20]->SetPosition({32, 3, -557});
}

// The HUD's pieces of the mini-games: the claw's hint, the exits and the gallery's fire button.
void BindHud(Lab& lab) {
    UiManager* ui = lab.core.ui;
    EventUi* events = lab.core.eventUi;
    if (!ui || !events) return;
    const auto bind = [](gw::GameObject* obj, std::function<void()> fn, const gw::Object& owner) {
        if (!obj) return;
        if (gw::Button* b = obj->GetComponent<gw::Button>()) b->onClick().AddListener(fn, owner);
    };
    bind(
        ui->Btn_ExistMiniGame3, [events] { events->ExistMiniGame3(); }, *events);
    bind(
        ui->Btn_ExistMiniGame4, [events] { events->ExistMiniGame4(); }, *events);
    if (ui->BtnFires.size() > 1 && lab.map.Bullet) {
        GunScript* gun = lab.map.Bullet;
        bind(
            ui->BtnFires[1], [gun] { gun->Btn_Fire(); }, *gun);
    }
    if (lab.core.hudCanvas && lab.map.MiniGame3) {
        gw::Image& joy = scenekit::MakeImage(lab.scene, "Joy", lab.core.hudCanvas->transform(),
                                             {-420, -200}, {160, 160}, {1, 1, 1, 0.5f});
        joy.SetSprite("joystick_hint", {160, 160});
        joy.SetRaycastTarget(false);
        joy.gameObject().SetActive(false);
        lab.map.MiniGame3->Joy = &joy.gameObject();
    }
}

// The sounds of this chapter's own animated objects (doors and the character have theirs from
// the level kit and the rig): the turtle's run, a beat at each stride; the fridge's opening; the
// gallery gun's shot.
void BindAnimationSounds(Lab& lab) {
    if (lab.map.rua && lab.map.rua->animator)
        animsounds::Bind(*lab.map.rua->animator, "Run", 0.0f, &ProccessAudio::Run);
    if (lab.map.tuLanh && lab.map.tuLanh->animator)
        animsounds::Bind(*lab.map.tuLanh->animator, "Open", 0.0f, &ProccessAudio::OpenTu);
    if (lab.map.Bullet && lab.map.Bullet->gunSet && lab.map.Bullet->gunSet->animator)
        animsounds::Bind(*lab.map.Bullet->gunSet->animator, "Fire", 0.0f, &ProccessAudio::Shotting);
}

}  // namespace

void AddChapter3Bounds(LevelBounds& bounds) {
    // The whole laboratory within its outer walls, from a unit below the ground to their top:
    // the tower, the shaft and the rooms all stand inside it.
    bounds.Add("the laboratory", {20, -1, -650}, {100, kLabWallTop, -550});
}

void BuildChapter3Level(gw::Scene& scene, const GameSceneCore& core) {
    if (!core.maps || !core.maps->Map3 || !core.gameController || !core.eventUi) {
        gw::Log::Warning("Chapter three: the game scene's core is incomplete; no laboratory");
        return;
    }
    Map3& map = *core.maps->Map3;
    AddChapter3Bounds(map.gameObject().AddComponent<LevelBounds>());
    gw::GameObject& mainObj = MakeMarker(scene, "MainMap3", &map.transform(), {45, 0, -600});
    ProccessMap3& main = mainObj.AddComponent<ProccessMap3>();
    map.MainMap3 = &main;
    Lab lab{scene, core, map, map.transform(), main};

    std::array<gw::GameObject*, 6> models{};
    BuildShell(lab);
    BuildElevator(lab);
    BuildPresses(lab, models);
    BuildCardDoors(lab);
    BuildPickups(lab);
    BuildClawMachine(lab);
    BuildFridgeAndGallery(lab);
    BuildFinale(lab);
    BuildTriggers(lab);
    BindHud(lab);
    BindAnimationSounds(lab);

    if (SaveGame* save = core.saveGame) {
        for (int i = 0; i < 5; ++i) {
            const size_t point = static_cast<size_t>(6 + i);
            if (point < save->PointSavesPlayer.size() && save->PointSavesPlayer[point]) {
                save->PointSavesPlayer[point]->SetPosition(kSaveSpots[static_cast<size_t>(i)]);
                save->PointSavesPlayer[point]->SetEulerAngles(
                    {0, kSaveYaws[static_cast<size_t>(i)], 0});
            }
        }
    }
}
