#include "scenes/Chapter1Level.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <vector>

#include "audio/AudioManagers.h"
#include "audio/ProccessAudio.h"
#include "boot/SaveGame.h"
#include "enemies/ChimProccess.h"
#include "enemies/ComeHereAu.h"
#include "enemies/ControllSheriff.h"
#include "enemies/ProccessGame1.h"
#include "enemies/ProccessInteracBot.h"
#include "enemies/ProccessSheriff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/WaypointPath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"
#include "level/GameController.h"
#include "level/LevelBounds.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/Gun.h"
#include "mechanisms/Items.h"
#include "mechanisms/MoveElevetor.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/Pin.h"
#include "mechanisms/RayCastGun.h"
#include "mechanisms/SetCam.h"
#include "mechanisms/SetOpenDoor.h"
#include "scenes/AnimationSounds.h"
#include "scenes/GameSceneCore.h"
#include "scenes/LevelKit.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"
#include "ui/TimeLeft.h"

using gw::ShapeRole;
using gw::Vec3;
using levelkit::MakeBlock;
using levelkit::MakeDoor;
using levelkit::MakeItem;
using levelkit::MakeMarker;
using levelkit::MakeTrigger;

namespace {

// The walls stand twice as high as anything a jump reaches from the furniture (a jump from the
// railing's 1.2 units, at the boosted speed, lifts the feet to about 4.8).
constexpr float kWallHeight = 8.0f;
// Thickness, centred on the wall's line: a wall at x = 8 fills 7.8 to 8.2.
constexpr float kWall = 0.4f;
// Doorways are open up to here, a unit above the door panels (3), as the drone has always
// flown; the wall goes on above them, and no character fits through the slot over a panel.
constexpr float kDoorwayTop = 4.0f;
// The lift's shaft rises above the walls, closed on all four sides above its door: the cabin
// carries its rider up to 8.
constexpr float kShaftTop = 12.0f;
// These are the centre lines of the side walls. Their inner faces lie at 34.5 and 37.5, exactly
// the width of the cabin's 3-unit floor centred on x = 36, so the cabin and these two values have
// to change together.
constexpr float kShaftWest = 34.3f;
constexpr float kShaftEast = 37.7f;
constexpr float kShaftFront = 33.5f;

std::string Indexed(std::string_view field, int i) {
    return fmt::format("{}[{}]", field, i);
}

// --- static geometry (the template) ---------------------------------------------------------

void Block(gw::GameObject& parent, std::string name, Vec3 pos, Vec3 size, ShapeRole role) {
    // Takes the box by its centre and full size. The size is applied as scale, so the collider and
    // the mesh shape, both added with default dimensions, grow together.
    auto obj = gw::GameObject::Create(std::move(name));
    obj->transform().SetLocalPosition(pos);
    obj->transform().SetLocalScale(size);
    obj->SetLayer(gw::LayerMask::NameToLayer("wall"));
    obj->AddComponent<gw::BoxCollider>();
    obj->AddComponent<gw::MeshShape>(gw::ShapeKind::Box, role);
    // Walls and furniture cut the walkable mesh: a way found on it is one the character can walk.
    if (role == ShapeRole::Wall || role == ShapeRole::Scenery)
        obj->AddComponent<gw::NavMeshWalkable>(false);
    // The object is moved into its parent here, so every component has to be added before this
    // line.
    parent.AddChild(std::move(obj));
}

// A doorway in a wall: its centre along the wall and its width.
struct Gap {
    float at;
    float width = 3;
};

// A wall along one axis from `from` to `to` at `across` on the other, full height except at its
// doorways, which are open up to `kDoorwayTop`. `alongX` walls run along x at z = `across`.
void WallLine(gw::GameObject& p, const char* name, bool alongX, float across, float from, float to,
              std::initializer_list<Gap> gaps) {
    // Makes one box that covers a to b along the wall and y0 to y1 in height. Only the mapping of
    // length and thickness to x and z depends on alongX, so both directions share the rest.
    auto piece = [&](std::string pieceName, float a, float b, float y0, float y1) {
        const float mid = (a + b) / 2;
        const Vec3 pos =
            alongX ? Vec3{mid, (y0 + y1) / 2, across} : Vec3{across, (y0 + y1) / 2, mid};
        const Vec3 size = alongX ? Vec3{b - a, y1 - y0, kWall} : Vec3{kWall, y1 - y0, b - a};
        Block(p, std::move(pieceName), pos, size, ShapeRole::Wall);
    };
    // The end of the wall built so far. Doorways have to be listed in ascending order without
    // overlap, since each one moves this to its far edge. A_West, from -8 to 8 with a doorway at
    // 0, becomes A_West1 from -8 to -1.5, a lintel from -1.5 to 1.5 and A_West2 from 1.5 to 8.
    float start = from;
    int n = 0;
    for (const Gap& g : gaps) {
        const float a = g.at - g.width / 2;
        const float b = g.at + g.width / 2;
        // The tolerance avoids a sliver of wall when a doorway begins right where the last piece
        // ended.
        if (a - start > 0.01f) piece(fmt::format("{}{}", name, ++n), start, a, 0, kWallHeight);
        piece(fmt::format("{}_Lintel{}", name, n), a, b, kDoorwayTop, kWallHeight);
        start = b;
    }
    // A wall without doorways comes out as one piece under its plain name; otherwise the last
    // piece continues the numbering.
    if (to - start > 0.01f)
        piece(n == 0 ? std::string(name) : fmt::format("{}{}", name, n + 1), start, to, 0,
              kWallHeight);
}
void WallX(gw::GameObject& p, const char* name, float z, float x0, float x1,
           std::initializer_list<Gap> gaps = {}) {
    WallLine(p, name, true, z, x0, x1, gaps);
}
void WallZ(gw::GameObject& p, const char* name, float x, float z0, float z1,
           std::initializer_list<Gap> gaps = {}) {
    WallLine(p, name, false, x, z0, z1, gaps);
}

}  // namespace

// Lays out the rooms so that neighbours share one wall: A_North also closes the office to the
// south, and D_North divides the TV room from room E. Doorway centres have to match the doors
// placed by the room builders, such as x = 23 in D_North for openDoors[1] and in E_North for
// SheriffDoor2.
void AddChapter1Geometry(gw::GameObject& t) {
    // Room A, the start, with the alcove of the pins to the west and the office to the north.
    WallX(t, "A_South", -8, -8, 8);
    WallZ(t, "A_West", -8, -8, 8, {{0}});
    WallX(t, "A_North", 8, -8, 8, {{0}});
    WallZ(t, "A_East", 8, -8, 8, {{0}});
    WallX(t, "Alcove_North", 4, -14, -8);
    WallX(t, "Alcove_South", -4, -14, -8);
    WallZ(t, "Alcove_West", -14, -4, 4);
    WallZ(t, "B_West", -8, 8, 16);
    WallZ(t, "B_East", 8, 8, 16);
    WallX(t, "B_North", 16, -8, 8);
    Block(t, "B_Desk", {-4, 0.5f, 13}, {3, 1, 1.5f}, ShapeRole::Scenery);
    // Corridor C.
    WallX(t, "C_North", 1.5f, 8, 16);
    WallX(t, "C_South", -1.5f, 8, 16);
    // TV room D.
    WallZ(t, "D_West", 16, -6, 6, {{0}});
    WallZ(t, "D_East", 30, -6, 6);
    WallX(t, "D_South", -6, 16, 30);
    WallX(t, "D_North", 6, 16, 30, {{23}});
    Block(t, "D_Bench", {21, 0.4f, -3}, {4, 0.8f, 1}, ShapeRole::Scenery);
    // Room E, the equipment, with the card closet to the west.
    WallZ(t, "E_West", 16, 6, 20, {{16, 2}});
    WallZ(t, "E_East", 30, 6, 20);
    // Runs from 10 to 40 although room E only spans 16 to 30, because it is also the south wall of
    // the wider hall F.
    WallX(t, "E_North", 20, 10, 40, {{23}});
    WallX(t, "Closet_North", 18, 12, 16);
    WallX(t, "Closet_South", 14, 12, 16);
    WallZ(t, "Closet_West", 12, 14, 18);
    // Hall F, the shooting stage and the lift.
    WallZ(t, "F_West", 10, 20, 40);
    WallZ(t, "F_East", 40, 20, 40);
    WallX(t, "F_North", 40, 10, 40);
    // Fills x from 12 to 32 at a height of 1, which leaves a 2-unit strip to the west and 8 units
    // to the east, where the lift is.
    Block(t, "F_Counter", {22, 0.5f, 32}, {20, 1, 0.5f}, ShapeRole::Scenery);
    // The shaft: its side walls, its back above the hall's wall and its front above the door.
    const float shaftMid = (kShaftWest + kShaftEast) / 2;
    const float shaftWidth = kShaftEast - kShaftWest;
    // The depth is 6.5, from the front at 33.5 to the hall's north wall at 40, so the side walls
    // are centred on z = 36.75.
    const float shaftDepth = 40 - kShaftFront;
    Block(t, "Lift_West", {kShaftWest, kShaftTop / 2, kShaftFront + shaftDepth / 2},
          {kWall, kShaftTop, shaftDepth}, ShapeRole::Wall);
    Block(t, "Lift_East", {kShaftEast, kShaftTop / 2, kShaftFront + shaftDepth / 2},
          {kWall, kShaftTop, shaftDepth}, ShapeRole::Wall);
    // Starts at y = 8, where the hall's own north wall ends, and closes the back up to 12 without
    // overlapping that wall.
    Block(t, "Lift_Back", {shaftMid, (kWallHeight + kShaftTop) / 2, 40},
          {shaftWidth, kShaftTop - kWallHeight, kWall}, ShapeRole::Wall);
    // Starts at the doorway height, so the shaft stays open below 4 for whoever steps into the
    // cabin.
    Block(t, "Lift_Front", {shaftMid, (kDoorwayTop + kShaftTop) / 2, kShaftFront},
          {shaftWidth, kShaftTop - kDoorwayTop, kWall}, ShapeRole::Wall);
}

// Describes each area as a box that meets its neighbours edge to edge, so no strip between two
// rooms is left outside all of them. The corners repeat the wall lines from AddChapter1Geometry by
// hand: a room that moves there has to move here too.
void AddChapter1Bounds(LevelBounds& bounds) {
    // From a unit below the floor to the top of the walls; the shaft to its own top.
    constexpr float kBelow = -1.0f;
    bounds.Add("room A", {-8, kBelow, -8}, {8, kWallHeight, 8});
    bounds.Add("the pins' alcove", {-14, kBelow, -4}, {-8, kWallHeight, 4});
    bounds.Add("office B", {-8, kBelow, 8}, {8, kWallHeight, 16});
    bounds.Add("corridor C", {8, kBelow, -1.5f}, {16, kWallHeight, 1.5f});
    bounds.Add("TV room D", {16, kBelow, -6}, {30, kWallHeight, 6});
    bounds.Add("room E", {16, kBelow, 6}, {30, kWallHeight, 20});
    bounds.Add("the card closet", {12, kBelow, 14}, {16, kWallHeight, 18});
    bounds.Add("hall F", {10, kBelow, 20}, {40, kWallHeight, 40});
    // Lies inside the hall's plan and is there for its height. The hall's box ends at 8, just
    // where the cabin floor hangs, so a rider at the top is covered by this box alone.
    bounds.Add("the lift's shaft", {kShaftWest, kBelow, kShaftFront}, {kShaftEast, kShaftTop, 40});
}

namespace {

// --- scene content ----------------------------------------------------------------------------

gw::Animator& StatusAnimator(gw::GameObject& go, std::initializer_list<const char*> states) {
    // A state's place in the list becomes its status number: with the bird's list, Rest is 0, Fly
    // 1, Attack 2 and Meet 3. Reordering or inserting a name therefore changes what the status
    // values select.
    gw::Animator& a = go.AddComponent<gw::Animator>();
    int status = 0;
    for (const char* s : states) {
        a.AddState(s, 1.0f, true);
        a.MapStatus(status++, s);
    }
    return a;
}

Btn_OpenDoor& MakeControl(gw::Scene& scene, std::string name, gw::Transform& parent, Vec3 pos,
                          gw::IdItem kind, Tag tag) {
    Btn_OpenDoor& b =
        levelkit::MakeDoorControl(scene, std::move(name), parent, pos, static_cast<int>(kind), tag);
    b.gameObject().GetComponent<gw::MeshShape>()->SetRole(ShapeRole::Mechanism);
    return b;
}

// A locker against a wall, opened by `control` beside it. Its panel leaves the walkable mesh
// alone: the locker stands in no one's way.
OpenDoor& MakeLocker(gw::Scene& scene, std::string name, gw::Transform& parent, Vec3 pos,
                     Vec3 panel, Btn_OpenDoor& control) {
    OpenDoor& locker = MakeDoor(scene, std::move(name), parent, pos, panel);
    control.OpenDoor = &locker;
    locker.Btn_OpenDoor = &control;
    return locker;
}

// Callers pass a parent marker placed at zero, so the waypoints can be written with the same
// numbers as the rooms.
gw::WaypointPath& MakePath(gw::Scene& scene, std::string name, gw::Transform& parent,
                           const std::vector<Vec3>& points) {
    gw::GameObject& obj = scene.CreateObject(std::move(name), &parent);
    auto& path = obj.AddComponent<gw::WaypointPath>();
    path.SetWaypoints(points);
    return path;
}

// An id outside the list, or one whose camera is null, is skipped, so a scene with fewer cameras
// still builds. The position is set before LookAt because the direction is worked out from it.
void PlaceCamera(GameController& gc, int id, Vec3 pos, Vec3 lookAt) {
    if (id < 0 || id >= static_cast<int>(gc.cameras.size()) || !gc.cameras[id]) return;
    gw::Transform& t = gc.cameras[static_cast<std::size_t>(id)]->transform();
    t.SetPosition(pos);
    t.LookAt(lookAt);
}

// Reads the hub's clip through a member pointer, and makes a separate clip when the hub or that
// clip is missing, so the level can be built without a hub. The length counts only in that
// fallback: ChimKeu asks for 1 second here, while the hub's own clip has 0.6.
gw::AudioClipRef Clip(AudioManagers::Clip AudioManagers::*clip, const char* name, float length) {
    if (AudioManagers::Ins && AudioManagers::Ins->*clip) return AudioManagers::Ins->*clip;
    return gw::AudioClip::Create(name, length);
}

// Plain pointers gathered while the rooms go up; the record owns nothing. The birds go on to
// ProccessGame1, and the cues, the door collider and the pin group end up in the save's
// SetObjects.
struct Built {
    ProccessSheriff* sheriff = nullptr;
    std::array<ChimProccess*, 2> birds{};
    gw::GameObject* cue1 = nullptr;
    gw::GameObject* cue2 = nullptr;
    gw::GameObject* doorCollider = nullptr;
    gw::GameObject* pinGroup = nullptr;
};

void BuildRoomA(gw::Scene& scene, Map1& map, gw::Transform& root, Built& b) {
    gw::GameObject& group = MakeMarker(scene, "PinsAndRemote", &root, {0, 0, 0});
    b.pinGroup = &group;
    for (int i = 0; i < 2; ++i) {
        gw::Items& pin =
            MakeItem(scene, fmt::format("Pin{}", i), &group.transform(),
                     {-12, 0.2f, i == 0 ? -2.0f : 2.0f}, static_cast<int>(gw::IdItem::pin));
        map.pins.push_back(&pin.gameObject().AddComponent<Pin>());
    }
    MakeItem(scene, "DieuKhien", &group.transform(), {-13, 0.2f, 0},
             static_cast<int>(gw::IdItem::Controller));

    // Camera cue 1 fills the alcove's mouth: armed on the way in, it fires on the way out once
    // the drone is available, far enough from where the sheriff's first walk ends.
    b.cue1 = &MakeTrigger(scene, "SetCamera1", &root, {-8, 1.5f, 0}, {2, 3, 3}, Tag::SetCamera);
    MakeTrigger(scene, "BoxP01", &root, {-3, 1.5f, 4}, {22, 3, 24}, Tag::BoxDrone);

    OpenDoor& door0 = MakeDoor(scene, "openDoors[0]", root, {0, 0, 8}, {3, 3, 0.3f});
    door0.idDoor = 0;
    map.openDoors.push_back(&door0);
}

void BuildCorridor(gw::Scene& scene, Map1& map, gw::Transform& root, Built& b) {
    // The door only the sheriff opens: the player cannot get ahead of him before the first door.
    OpenDoor& sheriffDoor = MakeDoor(scene, "SheriffDoor", root, {8, 0, 0}, {0.3f, 3, 3});
    MakeTrigger(scene, "SetOpenDoor", &root, {6.5f, 1, 0}, {2, 2, 3}, Tag::Untagged)
        .AddComponent<SetOpenDoor>()
        .OpenDoor = &sheriffDoor;
    b.doorCollider = &MakeTrigger(scene, "Door", &root, {9.5f, 1, 0}, {0.5f, 2, 3}, Tag::Door);
    // Cue 2 is armed only once the sheriff stands at the "Door" collider facing the button: a
    // player who slips through the sheriff's door behind him can outrun him in the corridor.
    b.cue2 =
        &MakeTrigger(scene, "SetCamera2", &root, {10.75f, 1.5f, 0}, {1.5f, 3, 3}, Tag::SetCamera);
    b.cue2->SetActive(false);
    map.CameraCue2 = b.cue2;

    // The first door button, high on the corridor's wall, drives the corridor's door (door 2).
    OpenDoor& door2 = MakeDoor(scene, "openDoors[2]", root, {14, 0, 0}, {0.3f, 3, 3});
    door2.idDoor = 2;
    Btn_OpenDoor& button = MakeControl(scene, "BtnOpenDoors[0]", root, {12.5f, 2.4f, 1.1f},
                                       gw::IdItem::NutBamDrone, Tag::None);
    button.IdDoor = 1;
    button.IdButton = 1;
    button.OpenDoor = &door2;
    door2.Btn_OpenDoor = &button;
    button.target = &MakeMarker(scene, "target", &button.transform(), {0, 0, -1}).transform();
    button.targetlook = &button.transform();
    map.BtnOpenDoors.push_back(&button);
    gw::GameObject& hint = MakeBlock(scene, "Tutorials[0]", &root, {12.5f, 3.3f, 1.2f},
                                     {1.2f, 0.4f, 0.1f}, ShapeRole::Mechanism);
    map.Tutorials.push_back(&hint);
    gw::GameObject& mark = MakeMarker(scene, "RotationCamera", &root, {10, 1.5f, 0});
    mark.AddComponent<SetCam>().target = &button.transform();
    mark.SetActive(false);
    map.RotationCamera = &mark;

    MakeTrigger(scene, "BoxP02", &root, {19, 1.5f, 0}, {22, 3, 12}, Tag::BoxDrone);
}

void BuildTvRoom(gw::Scene& scene, Map1& map, gw::Transform& root) {
    gw::GameObject& tv =
        MakeBlock(scene, "Tivi", &root, {29.5f, 1.5f, 0}, {0.3f, 1.5f, 2.5f}, ShapeRole::Mechanism);
    map.Tivi = &tv;
    gw::GameObject& cue =
        MakeTrigger(scene, "SetToadSter1", &root, {19.5f, 1, 0}, {1, 2, 3}, Tag::SetToadSter);
    cue.SetActive(false);
    map.SetToadSters.push_back(&cue);
    OpenDoor& door1 = MakeDoor(scene, "openDoors[1]", root, {23, 0, 6}, {3, 3, 0.3f});
    door1.idDoor = 1;
    map.openDoors.push_back(&door1);
    // ReviveSheriff: the start of path 5, in the TV room behind door 1.
    map.ReviveSheriff = &MakeMarker(scene, "ReviveSheriff", &root, {23, 0, -2}).transform();
}

void BuildEquipment(gw::Scene& scene, Map1& map, gw::Transform& root) {
    using gw::IdItem;
    MakeTrigger(scene, "Save_01", &root, {23, 1, 7.5f}, {3, 2, 1}, Tag::PointSave);
    MakeTrigger(scene, "BoxP03", &root, {21, 1.5f, 13}, {18, 3, 14}, Tag::BoxDrone);
    auto item = [&](std::string name, Vec3 pos, IdItem kind) -> gw::Items& {
        return MakeItem(scene, std::move(name), &root, pos, static_cast<int>(kind));
    };
    const Vec3 cuffs[3] = {{19, 0.2f, 9}, {27, 0.2f, 9}, {19, 0.2f, 15}};
    for (int i = 0; i < 3; ++i)
        map.Cong8s.push_back(&item(Indexed("Cong8s", i), cuffs[i], IdItem::Cong8).gameObject());
    item("Sung", {21, 0.2f, 11}, IdItem::Sung);
    const Vec3 bullets[5] = {
        {25, 0.2f, 11}, {26, 0.2f, 12.5f}, {20, 0.2f, 13}, {26, 0.2f, 15}, {22, 0.2f, 17}};
    for (int i = 0; i < 5; ++i)
        map.Dans.push_back(&item(Indexed("Dans", i), bullets[i], IdItem::Dan).gameObject());
    item("HuyHieu", {28, 0.2f, 17}, IdItem::Huyhieu);
    map.HoSo = &item("HoSo", {18, 0.2f, 18.5f}, IdItem::Hoso).gameObject();
    gw::GameObject& arrow = MakeBlock(scene, "arrowHuyHieu", &root, {28, 1.5f, 17},
                                      {0.3f, 0.6f, 0.3f}, ShapeRole::Item, "Ignore Raycast");
    arrow.GetComponent<gw::BoxCollider>()->SetEnabled(false);
    arrow.SetActive(false);
    map.arrowHuyHieu = &arrow;

    // The key card and its card door: a closet whose hint belongs beside the reader.
    item("Card", {17.5f, 0.2f, 7.5f}, IdItem::Card).IdCard = 0;
    OpenDoor& closet = MakeDoor(scene, "openDoors[3]", root, {16, 0, 16}, {0.3f, 3, 2});
    closet.Card = true;
    closet.idDoor = 3;
    Btn_OpenDoor& reader =
        MakeControl(scene, "CardReader", root, {16.4f, 1.2f, 13.6f}, IdItem::NutBam, Tag::Item);
    reader.IdCard = 0;
    reader.OpenDoor = &closet;
    closet.Btn_OpenDoor = &reader;
    map.openDoors.push_back(&closet);
    gw::GameObject& hint = MakeBlock(scene, "Tutorials[1]", &root, {16.4f, 2.2f, 13.6f},
                                     {0.1f, 0.4f, 1.2f}, ShapeRole::Mechanism);
    map.Tutorials.push_back(&hint);

    // Two lockers on the east wall: the weapons locker's button sits high above it, for the
    // drone; the handcuffs locker opens with the button beside it.
    constexpr Vec3 kLockerPanel{0.2f, 2.2f, 1.4f};
    Btn_OpenDoor& weaponPad = MakeControl(scene, "WeaponLockerPad", root, {29.55f, 2.6f, 11},
                                          IdItem::NutBamDrone, Tag::DroneMove);
    weaponPad.target = &weaponPad.transform();
    MakeLocker(scene, "WeaponLocker", root, {29.65f, 0, 11}, kLockerPanel, weaponPad);
    Btn_OpenDoor& cuffsButton = MakeControl(scene, "CuffsLockerButton", root, {29.6f, 1.2f, 13.7f},
                                            IdItem::NutBam, Tag::Item);
    MakeLocker(scene, "CuffsLocker", root, {29.65f, 0, 15}, kLockerPanel, cuffsButton);
}

void BuildStage(gw::Scene& scene, Map1& map, gw::Transform& root, EventUi& events) {
    MakeTrigger(scene, "Save_02", &root, {23, 1, 21.5f}, {3, 2, 1}, Tag::PointSave);
    MakeTrigger(scene, "SetCamera3", &root, {25, 1.5f, 26.5f}, {30, 3, 1}, Tag::SetCamera);
    MakeTrigger(scene, "BoxP05", &root, {25, 1.5f, 30}, {30, 3, 20}, Tag::BoxDrone);
    // A second door only the sheriff opens, between the equipment and the stage.
    OpenDoor& door = MakeDoor(scene, "SheriffDoor2", root, {23, 0, 20}, {3, 3, 0.3f});
    MakeTrigger(scene, "SetOpenDoor2", &root, {23, 1, 18.5f}, {3, 2, 2}, Tag::Untagged)
        .AddComponent<SetOpenDoor>()
        .OpenDoor = &door;

    // A locker on the hall's west wall, by its entrance.
    Btn_OpenDoor& lockerButton = MakeControl(scene, "StageLockerButton", root, {10.4f, 1.2f, 22.7f},
                                             gw::IdItem::NutBam, Tag::Item);
    MakeLocker(scene, "StageLocker", root, {10.35f, 0, 24}, {0.2f, 2.2f, 1.4f}, lockerButton);

    gw::GameObject& stage = MakeMarker(scene, "BiaDan", &root, {23, 0, 37});
    map.BiaDan = &stage;
    for (int i = 0; i < 5; ++i) {
        gw::GameObject& t =
            MakeBlock(scene, Indexed("BiaDans", i), &stage.transform(), {-6.0f + 3.0f * i, 1.5f, 0},
                      {1.2f, 1.2f, 0.2f}, ShapeRole::Mechanism, "Default");
        SetTag(t, Tag::BiaDan);
        BiaDan& target = t.AddComponent<BiaDan>();
        target.animator = &StatusAnimator(t, {"Stand", "Stand1", "Down"});
        map.BiaDans.push_back(&target);
    }
    stage.SetActive(false);
    events.TargetFire = &MakeMarker(scene, "TargetFire", &root, {23, 1.5f, 39.5f});

    // The lift: its cabin hangs in the shaft until the finish sends it down; stepping in rides
    // it up again. The railing in front of it slides aside at the finish.
    gw::GameObject& shaft = MakeMarker(scene, "LiftShaft", &root, {36, 8, 36});
    gw::GameObject& cabin = MakeMarker(scene, "MoveElevetor", &shaft.transform(), {0, 0, 0});
    cabin.AddComponent<gw::BoxCollider>(Vec3{2.6f, 2, 2.6f}, Vec3{0, 1, 0}).SetIsTrigger(true);
    MakeBlock(scene, "CabinFloor", &cabin.transform(), {0, -0.1f, 0}, {3, 0.2f, 3},
              ShapeRole::Mechanism);
    MoveElevetor& lift = cabin.AddComponent<MoveElevetor>();
    lift.target = {0, -8, 0};
    map.MoveElevetor = &lift;
    const Vec3 aside{1.7085003f, -0.192f, 5.8350606f};
    gw::GameObject& rail =
        MakeMarker(scene, "LanCanWinRoot", &root, Vec3{36, 0.6f, 33.5f} - (aside - Vec3{3, 0, 0}));
    gw::GameObject& railing = MakeBlock(scene, "LanCanWin", &rail.transform(),
                                        aside - Vec3{3, 0, 0}, {3, 1.2f, 0.3f}, ShapeRole::Door);
    map.LanCanWin = &railing.transform();
}

ProccessSheriff& BuildSheriff(gw::Scene& scene, Map1& map, gw::Transform& root) {
    gw::GameObject& paths = MakeMarker(scene, "SheriffPaths", &root, {0, 0, 0});
    map.pathToadSters = {
        &MakePath(scene, "Path_L01", paths.transform(), {{0, 0, 13}, {0, 0, 8}, {0, 0, 3}}),
        &MakePath(scene, "Path_L02", paths.transform(),
                  {{0, 0, 3},
                   {4, 0, 0},
                   {8, 0, 0},
                   {12, 0, 0},
                   {16, 0, 0},
                   {19.5f, 0, 0},
                   {23, 0, 2},
                   {23, 0, 6},
                   {23, 0, 9},
                   {27, 0, 17}}),
        &MakePath(scene, "Path_L05", paths.transform(), {{23, 0, -2}, {23, 0, 6}, {23, 0, 10}}),
        &MakePath(scene, "Path_L06", paths.transform(),
                  {{23, 0, 10}, {23, 0, 18}, {23, 0, 22}, {23, 0, 29}}),
    };

    gw::GameObject& body = scene.CreateObject("Sheriff", &root);
    SetTag(body, Tag::Sheriff);
    body.transform().SetPosition({0, 0, 13});
    body.transform().SetEulerAngles({0, 180, 0});
    body.AddComponent<gw::CapsuleCollider>(0.5f, 1.8f, 1, Vec3{0, 0.9f, 0}).SetIsTrigger(true);
    body.AddComponent<gw::MeshShape>(gw::ShapeKind::Capsule, ShapeRole::Enemy);
    ProccessSheriff& sheriff = body.AddComponent<ProccessSheriff>();
    gw::PathFollower& sm = body.AddComponent<gw::PathFollower>();
    sm.speed = 3.5f;
    sm.orientToPath = true;
    sm.turnSpeed = 360;
    sm.SetPath(map.pathToadSters[0]);
    sm.onPathEnd = [&sheriff] { sheriff.SetMoveAgain(); };
    sheriff.sm = &sm;
    sheriff.anim = &StatusAnimator(body, {"Stand", "Wait", "Face", "Run", "Walk", "Fire"});
    sheriff.aus = &body.AddComponent<gw::AudioSource>();
    body.AddComponent<ControllSheriff>().ProccessSheriff = &sheriff;
    ComeHereAu& calls = body.AddComponent<ComeHereAu>();
    calls.SetEnabled(false);
    sheriff.ComeHereAu = &calls;

    const float radius[2] = {3.0f, 7.0f};
    for (int i = 0; i < 2; ++i) {
        gw::GameObject& sensor =
            scene.CreateObject(Indexed("ProccessInteracBotl", i), &body.transform());
        sensor.SetLayer(gw::LayerMask::kIgnoreRaycast);
        sensor.AddComponent<gw::SphereCollider>(radius[i], Vec3{0, 1, 0}).SetIsTrigger(true);
        ProccessInteracBot& bot = sensor.AddComponent<ProccessInteracBot>();
        bot.ps = &sheriff;
        bot.In = i == 0;
        bot.ComeHereAu = &calls;
        sheriff.ProccessInteracBotl[static_cast<std::size_t>(i)] = &bot;
        sensor.SetActive(false);
    }
    gw::GameObject& gun = MakeMarker(scene, "Gun", &body.transform(), {0.3f, 1.2f, 0.4f});
    gun.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Enemy);
    gun.transform().SetLocalScale({0.1f, 0.15f, 0.3f});
    gw::GameObject& bullet = MakeMarker(scene, "Bullet", &gun.transform(), {0, 0, 0.6f});
    bullet.AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Enemy);
    gun.SetActive(false);
    sheriff.Gun = &gun;
    sheriff.Bullet = &bullet.transform();
    return sheriff;
}

// Needs the finished sheriff, since each bird keeps a pointer to him and he keeps both birds.
void BuildBirds(gw::Scene& scene, Map1& map, gw::Transform& root, ProccessSheriff& sheriff,
                Built& b) {
    gw::GameObject& group = MakeMarker(scene, "Birds", &root, {0, 0, 0});
    // Bird 0's perch is the nearer to the equipment, so that it reaches the player first.
    const Vec3 perches[2] = {{22, 0, 13}, {29, 0, 19}};
    // The flights mirror each other: bird 0 crosses the TV room from x = 29 to 17, bird 1 from 17
    // to 29, and both have {23, 3.5, 0} as their middle point.
    const std::vector<Vec3> flights[2] = {{{29, 3, -4}, {23, 3.5f, 0}, {17, 3, 4}},
                                          {{17, 3, -4}, {23, 3.5f, 0}, {29, 3, 4}}};
    for (int i = 0; i < 2; ++i) {
        gw::Transform& perch =
            MakeMarker(scene, Indexed("pos", i), &group.transform(), perches[i]).transform();
        gw::WaypointPath& flight =
            MakePath(scene, Indexed("ToadSterPath", i), group.transform(), flights[i]);
        gw::GameObject& bird = scene.CreateObject(Indexed("chimProccesses", i), &group.transform());
        bird.transform().SetPosition(perches[i]);
        bird.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        bird.AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Enemy);
        bird.AddComponent<gw::SphereCollider>(1.0f, Vec3{0, 1, 0}).SetIsTrigger(true);
        ChimProccess& chim = bird.AddComponent<ChimProccess>();
        chim.id = i;
        chim.pos = &perch;
        chim.sheriff = &sheriff;
        chim.anim = &StatusAnimator(bird, {"Rest", "Fly", "Attack", "Meet"});
        gw::PathFollower& follow = bird.AddComponent<gw::PathFollower>();
        follow.speed = 6;
        follow.SetPath(&flight);
        follow.onPathEnd = [&chim] { chim.FinishPath(); };
        chim.ToadSterPath = &follow;
        gw::NavMeshAgent& nav = bird.AddComponent<gw::NavMeshAgent>();
        nav.speed = 6;
        nav.acceleration = 40;
        nav.stoppingDistance = 0;
        // The path follower and the agent both move the same bird, so the agent stays off while
        // the bird flies along its path.
        nav.SetEnabled(false);
        chim.nav = &nav;
        chim.au = &bird.AddComponent<gw::AudioSource>(Clip(&AudioManagers::ChimKeu, "ChimKeu", 1));
        chim.au->SetLoop(true);
        // The call is set to loop but makes no sound until the source is unmuted.
        chim.au->SetMute(true);
        // The first bird appears with the opening's timetable; the second starts out.
        if (i == 0) bird.SetActive(false);
        // The sheriff's slot, the Built slot, the bird's id and its perch all use the same index,
        // so any of them can be used to find the others.
        sheriff.chimProccesses[static_cast<std::size_t>(i)] = &chim;
        b.birds[static_cast<std::size_t>(i)] = &chim;
    }
    gw::GameObject& game = scene.CreateObject("ProccessGame1", &root);
    ProccessGame1& g1 = game.AddComponent<ProccessGame1>();
    g1.sheriff = &sheriff;
    // Taken after the loop, when both entries have been filled.
    g1.chimProccesses = b.birds;
    g1.Warrning = &game.AddComponent<gw::AudioSource>(Clip(&AudioManagers::Warring, "Warring", 2));
    g1.Warrning->SetLoop(true);
    g1.Warrning->SetMute(true);
    map.ProccessGame1 = &g1;
}

// A bullet of the shooting stage: tiny until its flight grows it, a trigger tagged for the
// targets. The gun's own bullets, the ones a bought shot loads and the double shot's are alike.
gw::Prefab StageBullet(std::string name) {
    return [name = std::move(name)] {
        auto bullet = gw::GameObject::Create(name);
        SetTag(*bullet, Tag::Bullet);
        bullet->SetLayer(gw::LayerMask::kIgnoreRaycast);
        bullet->AddComponent<gw::SphereCollider>(0.01f).SetIsTrigger(true);
        auto shape = gw::GameObject::Create("Shape");
        shape->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        shape->AddComponent<gw::MeshShape>(gw::ShapeKind::Sphere, ShapeRole::Item);
        bullet->AddChild(std::move(shape));
        bullet->AddComponent<BulletFire>();
        return bullet;
    };
}

// The shooting stage's gun in the character's hand: five bullets, the first loaded; a bought
// bullet is loaded from the same template.
void BuildGun(gw::Scene& scene, GameController& gc, EventUi& events) {
    gw::GameObject* pivot = gc.cameras.empty() ? nullptr : gc.cameras[0];
    gw::GameObject& gun = scene.CreateObject("gunSet", pivot ? &pivot->transform() : nullptr);
    gun.transform().SetLocalPosition({0.3f, -0.3f, 0.6f});
    gw::Animator& anim = StatusAnimator(gun, {"Hidden", "Idle", "Fire", "Reload"});
    anim.AddState("Up", 0.3f);
    anim.SetNextState("Up", "Idle");
    Gun& g = gun.AddComponent<Gun>();
    g.animator = &anim;
    events.gunSet = &g;
    events.RayCastGun = &events.gameObject().AddComponent<RayCastGun>();
    events.BulletTemplate = StageBullet("BulletFire");
    for (int i = 0; i < 5; ++i) {
        gw::GameObject& loaded = scene.CreateObject(Indexed("ParentBullets", i), &gun.transform());
        gw::GameObject& bullet =
            scene.Add(StageBullet(Indexed("BulletFires", i))(), &loaded.transform());
        events.BulletFires.push_back(bullet.GetComponent<BulletFire>());
        events.ParentBullets.push_back(&loaded);
        if (i > 0) loaded.SetActive(false);
    }
    if (!TimeLeft::ins) scene.CreateObject("TimeLeft").AddComponent<TimeLeft>();
}

// The sounds of this chapter's own animated objects (doors and the character have theirs from
// the level kit and the rig): the gun's shot as it fires.
void BindAnimationSounds(const EventUi& events) {
    if (!events.gunSet || !events.gunSet->animator) return;
    gw::Animator& gun = *events.gunSet->animator;
    // A shot is one motion, not a loop: the gun holds its last frame until it reloads (1.5 s
    // later), so one shot sounds once.
    gun.AddState("Fire", 1.0f, false);
    animsounds::Bind(gun, "Fire", 0.0f, &ProccessAudio::Shotting);
}

}  // namespace

void BuildChapter1Level(gw::Scene& scene, const GameSceneCore& core) {
    Map1* map = core.maps ? core.maps->Map1 : nullptr;
    if (!map || !core.gameController || !core.eventUi) return;
    GameController& gc = *core.gameController;
    EventUi& events = *core.eventUi;
    gw::Transform& root = map->transform();
    Built b;

    AddChapter1Bounds(map->gameObject().AddComponent<LevelBounds>());
    map->Controller = &MakeMarker(scene, "Controller", &root, {0, 0, 0});
    BuildRoomA(scene, *map, root, b);
    BuildCorridor(scene, *map, root, b);
    BuildTvRoom(scene, *map, root);
    BuildEquipment(scene, *map, root);
    BuildStage(scene, *map, root, events);
    ProccessSheriff& sheriff = BuildSheriff(scene, *map, root);
    BuildBirds(scene, *map, root, sheriff, b);
    BuildGun(scene, gc, events);
    // The double shot bought at the stage flies a bullet like the gun's own.
    if (core.popUps) core.popUps->BulletFires = StageBullet("BulletShootX2");
    BindAnimationSounds(events);
    gc.ProccessSheriff = &sheriff;

    // Cameras 2 to 10 (the story viewpoints of this chapter).
    PlaceCamera(gc, 2, {17, 4, -5}, {27, 1, 0});
    PlaceCamera(gc, 3, {17, 5, 7}, {23, 0, 10});
    PlaceCamera(gc, 4, {5, 4, -6}, {0, 1.5f, 8});
    PlaceCamera(gc, 5, {9, 2.2f, -1}, {12.5f, 2.4f, 1.1f});
    PlaceCamera(gc, 6, {26, 2, -3}, {29.5f, 1.5f, 0});
    PlaceCamera(gc, 7, {20, 3, 3}, {23, 1.5f, 6});
    PlaceCamera(gc, 8, {23, 3, -5}, {23, 3, 0});
    PlaceCamera(gc, 9, {18, 2, 2}, {28, 2, -2});
    PlaceCamera(gc, 10, {22, 5, -5}, {23, 1, 10});

    // The drone's spots: for area n the start is Pos[n] and the teleport Pos[n - 1].
    const std::pair<int, Vec3> spots[] = {{0, {0, 3, -2}},  {1, {12, 3, 0}},  {2, {21, 3, 12}},
                                          {3, {25, 3, 14}}, {4, {20, 3, 28}}, {5, {26, 3, 28}}};
    for (const auto& [i, p] : spots)
        if (i < static_cast<int>(events.Pos.size()) && events.Pos[static_cast<std::size_t>(i)])
            events.Pos[static_cast<std::size_t>(i)]->SetPosition(p);

    if (SaveGame* save = core.saveGame) {
        const Vec3 points[3] = {{0, 1, -5}, {23, 1, 8.5f}, {23, 1, 23}};
        for (int i = 0; i < 3 && i < static_cast<int>(save->PointSavesPlayer.size()); ++i)
            if (save->PointSavesPlayer[static_cast<std::size_t>(i)])
                save->PointSavesPlayer[static_cast<std::size_t>(i)]->SetPosition(points[i]);
        save->btn_OpenDoors.assign(1, map->BtnOpenDoors.front());
        if (save->SetObjects.size() < 5) save->SetObjects.resize(5, nullptr);
        save->SetObjects[0] = b.cue1;
        save->SetObjects[1] = b.cue2;
        save->SetObjects[2] = b.doorCollider;
        save->SetObjects[3] = b.pinGroup;
        save->sheriff = &sheriff;
    }
}
