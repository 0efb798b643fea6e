/*
 * Builds a small test level by filling the first chapter's holder with hand-placed objects. The
 * shared game scene core is created first, with its restore switched off, and its `Map1` then
 * serves both as the parent transform and as the registry. The builders place objects under that
 * transform, and those for pickups and doors also store pointers in the map's fields and lists.
 * Objects that work together, such as a door and its button, are linked by pointer as soon as both
 * exist. Once everything is in place the holder is activated, the player is positioned and the
 * audio managers are ensured.
 */
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/OutlineHighlight.h"
#include "level/GameController.h"
#include "level/LevelBounds.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/EffectsManager.h"
#include "mechanisms/InterGlow.h"
#include "mechanisms/Items.h"
#include "mechanisms/MoveCam.h"
#include "mechanisms/MoveElevetor.h"
#include "mechanisms/MoveItem.h"
#include "mechanisms/MoveRua.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/Pin.h"
#include "mechanisms/ProccessItem.h"
#include "mechanisms/SetBreak.h"
#include "mechanisms/SetCam.h"
#include "mechanisms/SetClosedDoor.h"
#include "mechanisms/SetLight.h"
#include "mechanisms/SetOpenDoor.h"
#include "mechanisms/ViTri.h"
#include "scenes/AudioHub.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/GameSceneCore.h"
#include "scenes/LevelKit.h"

// The sandbox: one room, the player at its south end looking north. A row of pickups lies two
// units ahead (one of each kind), the three door kinds stand across the middle, the trigger
// volumes line the east side and the props the west side. No restore runs: the room is chapter
// one's holder, active from the start.

using levelkit::MakeBlock;
using levelkit::MakeDoor;
using levelkit::MakeItem;
using levelkit::MakeMarker;
using levelkit::MakeTrigger;

namespace {

using gw::ShapeRole;

// Takes the item kind as an enum and casts it here, because the kit's function wants a plain int;
// the door code below then stays free of casts.
Btn_OpenDoor& MakeControl(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec3 pos,
                          gw::IdItem kind, Tag tag) {
    return levelkit::MakeDoorControl(scene, std::move(name), parent, pos, static_cast<int>(kind),
                                     tag);
}

// The walls' lower parts are the ones scripts look at; the upper parts raise them to twice
// that, above a jump from the props (a unit high) at the boosted speed.
constexpr float kWallTop = 8.0f;

// Blocks are given as centre and full size. The floor is 1 thick and centred at -0.5, so its top
// lies at y = 0, the level that the heights in the other builders count from.
void BuildRoom(gw::Scene& scene, gw::Transform& room) {
    MakeBlock(scene, "Floor", &room, {0, -0.5f, 10}, {40, 1, 40}, ShapeRole::Floor);
    MakeBlock(scene, "WallNorth", &room, {0, 2, 30}, {40, 4, 1}, ShapeRole::Wall);
    MakeBlock(scene, "WallSouth", &room, {0, 2, -10}, {40, 4, 1}, ShapeRole::Wall);
    MakeBlock(scene, "WallEast", &room, {20, 2, 10}, {1, 4, 40}, ShapeRole::Wall);
    MakeBlock(scene, "WallWest", &room, {-20, 2, 10}, {1, 4, 40}, ShapeRole::Wall);
    // With the top at 8, the upper part is 4 high and centred at 4 + 4 / 2 = 6, so it runs from 4
    // to 8 and meets the lower wall without a gap. The 4 in both lines is the lower walls' height
    // and has to change along with them.
    constexpr float kUpper = kWallTop - 4;
    constexpr float kUpperY = 4 + kUpper / 2;
    MakeBlock(scene, "WallNorthUpper", &room, {0, kUpperY, 30}, {40, kUpper, 1}, ShapeRole::Wall);
    MakeBlock(scene, "WallSouthUpper", &room, {0, kUpperY, -10}, {40, kUpper, 1}, ShapeRole::Wall);
    MakeBlock(scene, "WallEastUpper", &room, {20, kUpperY, 10}, {1, kUpper, 40}, ShapeRole::Wall);
    MakeBlock(scene, "WallWestUpper", &room, {-20, kUpperY, 10}, {1, kUpper, 40}, ShapeRole::Wall);
    // The box follows the room: the wall centre lines in x and z, the underside of the floor at
    // -1, and `kWallTop` above. Resizing the walls or floor means changing these corners too.
    room.gameObject().AddComponent<LevelBounds>().Add("the test room", {-20, -1, -10},
                                                      {20, kWallTop, 30});
}

void BuildPickups(gw::Scene& scene, gw::Transform& room, Map1& map) {
    using gw::IdItem;
    // The row supplies z = 2, so the pickups beneath it give z = 0.
    gw::GameObject& row = MakeMarker(scene, "Pickups", &room, {0, 0, 2});
    float x = -9;
    // Each call moves `x` on by 2 before using it, so the ten items stand at x = -7, -5 and so on
    // up to 11. Position therefore depends on statement order: an item inserted in the middle
    // shifts the later ones. The card's stand reads `x` without calling this, which keeps it at
    // the card's own -7.
    const auto next = [&x] { return gw::Vec3{x += 2, 0.2f, 0}; };
    // Number 0 is the one the card door's reader is given in `BuildDoors`; the two must stay equal
    // for this card to fit that reader.
    MakeItem(scene, "Card", &row.transform(), next(), static_cast<int>(IdItem::Card)).IdCard = 0;
    // A board behind the card that the view ray meets but cannot select: it neither selects nor
    // drops, so the card's spot stays selected once the card is gone.
    MakeBlock(scene, "CardStand", &row.transform(), {x, 0.3f, 0.35f}, {0.6f, 0.6f, 0.2f},
              ShapeRole::Scenery, "Default");
    MakeItem(scene, "Controller", &row.transform(), next(), static_cast<int>(IdItem::Controller))
        .IdPopUp = 2;
    for (int i = 0; i < 2; ++i) {
        gw::Items& pin = MakeItem(scene, fmt::format("Pin{}", i), &row.transform(), next(),
                                  static_cast<int>(IdItem::pin));
        // The map's list holds the `Pin` components, whereas `Cong8s` and `Dans` below hold the
        // game objects themselves.
        map.pins.push_back(&pin.gameObject().AddComponent<Pin>());
    }
    map.Cong8s.push_back(
        &MakeItem(scene, "Cong8s[0]", &row.transform(), next(), static_cast<int>(IdItem::Cong8))
             .gameObject());
    MakeItem(scene, "Sung", &row.transform(), next(), static_cast<int>(IdItem::Sung)).IdPopUp = 6;
    map.HoSo = &MakeItem(scene, "HoSo", &row.transform(), next(), static_cast<int>(IdItem::Hoso))
                    .gameObject();
    MakeItem(scene, "HuyHieu", &row.transform(), next(), static_cast<int>(IdItem::Huyhieu))
        .IdPopUp = 10;
    map.Dans.push_back(
        &MakeItem(scene, "Dans[0]", &row.transform(), next(), static_cast<int>(IdItem::Dan))
             .gameObject());
    MakeItem(scene, "CardTu", &row.transform(), next(), static_cast<int>(IdItem::CardTu));
    // Hangs from the room and not from the row, so its z of 2 is written out here. It starts
    // hidden, and the map keeps the pointer through which it can be shown.
    map.arrowHuyHieu = &MakeMarker(scene, "arrowHuyHieu", &room, {8, 2, 2});
    map.arrowHuyHieu->SetActive(false);
}

void BuildDoors(gw::Scene& scene, gw::Transform& room, Map1& map) {
    using gw::IdItem;
    // A card door: its reader takes a card of colour 0 and a wall behind it goes.
    OpenDoor& cardDoor = MakeDoor(scene, "openDoors[0]", room, {-10, 0, 12});
    cardDoor.Card = true;
    cardDoor.idDoor = 8;
    // The wall stands one unit behind the door, at z = 13 against 12, and is handed to the door,
    // which thereby owns the link to it.
    cardDoor.walls =
        &MakeBlock(scene, "CardWall", &room, {-10, 1.5f, 13}, {3, 3, 0.3f}, ShapeRole::Wall);
    Btn_OpenDoor& reader =
        MakeControl(scene, "CardReader", room, {-12, 1.2f, 11}, IdItem::NutBam, Tag::Item);
    reader.OpenDoor = &cardDoor;
    reader.IdCard = 0;
    // The link runs both ways: the control knows its door and the door knows its control.
    // Replacing either one means updating both pointers.
    cardDoor.Btn_OpenDoor = &reader;

    // A plain door with one push button.
    OpenDoor& plainDoor = MakeDoor(scene, "openDoors[1]", room, {0, 0, 12});
    Btn_OpenDoor& button =
        MakeControl(scene, "DoorButton", room, {-2, 1.2f, 11}, IdItem::NutBam, Tag::Item);
    button.OpenDoor = &plainDoor;
    plainDoor.Btn_OpenDoor = &button;

    // A two-button door: both pads must be pressed (by the drone).
    OpenDoor& pairDoor = MakeDoor(scene, "openDoors[2]", room, {10, 0, 12});
    pairDoor.DoubleButtonOpen = true;
    // The pads land at x = 8 and 12, two units either side of the door at 10. Each one is stored
    // twice, in the door's slot `i` and in the map's list, and the index in its name matches both.
    for (int i = 0; i < 2; ++i) {
        Btn_OpenDoor& pad =
            MakeControl(scene, fmt::format("BtnOpenDoors[{}]", i), room,
                        {8.0f + 4.0f * i, 1.2f, 11}, IdItem::NutBamDrone, Tag::DroneMove);
        pad.OpenDoor = &pairDoor;
        pad.target = &pad.transform();
        pairDoor.Btn_OpenDoors[static_cast<size_t>(i)] = &pad;
        map.BtnOpenDoors.push_back(&pad);
    }
    // The list order matches the indices in the object names, so `openDoors[2]` is the two-button
    // door. Keep them aligned when adding a door.
    map.openDoors = {&cardDoor, &plainDoor, &pairDoor};

    // The sheriff's door triggers, and the one-way lift.
    MakeTrigger(scene, "SetOpenDoor", &room, {0, 1, 14}, {3, 2, 1}, Tag::Untagged)
        .AddComponent<SetOpenDoor>()
        .OpenDoor = &plainDoor;
    SetClosedDoor& closer =
        MakeTrigger(scene, "SetClosedDoor", &room, {0, 1, 16}, {3, 2, 1}, Tag::Untagged)
            .AddComponent<SetClosedDoor>();
    closer.OpenDoor = &plainDoor;
    closer.CheckBot = false;
    gw::GameObject& lift =
        MakeTrigger(scene, "MoveElevetor", &room, {-16, 1, 26}, {3, 2, 3}, Tag::Untagged);
    // The cabin is a thin plate parented to the room, not to the lift's trigger. Centred at 0.05
    // and 0.1 thick, it rests exactly on the floor.
    MakeBlock(scene, "Cabin", &room, {-16, 0.05f, 26}, {3, 0.1f, 3}, ShapeRole::Mechanism);
    MoveElevetor& mover = lift.AddComponent<MoveElevetor>();
    // The same coordinates the trigger was created with, so destination and starting point
    // coincide.
    mover.target = {-16, 1, 26};
    mover.CheckFinish = false;
    map.MoveElevetor = &mover;
}

void BuildTriggers(gw::Scene& scene, gw::Transform& room) {
    gw::GameObject& side = MakeMarker(scene, "Triggers", &room, {16, 0, 0});
    struct Volume {
        const char* name;
        Tag tag;
        float z;
    };
    constexpr Volume kVolumes[] = {
        {"SetCamera9", Tag::SetCamera, 0},  {"BoxP01", Tag::BoxDrone, 4},
        {"Save_01", Tag::PointSave, 8},     {"LSave_11", Tag::PointSave, 12},
        {"SetPlayer1", Tag::SetPlayer, 16}, {"GameOver1", Tag::GameOver, 20},
        {"Buff_low0", Tag::Buff_low, 24},   {"GameWin1", Tag::GameWin, 28},
    };
    // The table's z values start at 0 and step by 4; subtracting 8 spreads the volumes from z = -8
    // to z = 20, within the room's -10 to 30. At 2 deep, neighbours keep a gap of 2, so the player
    // leaves one before entering the next.
    for (const Volume& v : kVolumes)
        MakeTrigger(scene, v.name, &side.transform(), {0, 1, v.z - 8}, {3, 2, 2}, v.tag);
}

void BuildProps(gw::Scene& scene, gw::Transform& room) {
    gw::GameObject& side = MakeMarker(scene, "Props", &room, {-16, 0, 0});

    gw::GameObject& effects = MakeMarker(scene, "EffectsManager", &side.transform(), {0, 0, -6});
    EffectsManager& fx = effects.AddComponent<EffectsManager>();
    // The slots are assigned by index, not appended, so the count of 4 must not exceed what
    // `Smokes` and `Nos` hold. The markers start inactive.
    for (size_t i = 0; i < 4; ++i) {
        fx.Smokes[i] = &MakeMarker(scene, fmt::format("Smokes[{}]", i), &effects.transform(), {});
        fx.Nos[i] = &MakeMarker(scene, fmt::format("Nos[{}]", i), &effects.transform(), {});
        fx.Smokes[i]->SetActive(false);
        fx.Nos[i]->SetActive(false);
    }
    fx.EffectNo = &MakeMarker(scene, "EffectNo", &effects.transform(), {});
    fx.EffectNo->SetActive(false);

    gw::Items& glowing = MakeItem(scene, "GlowItem", &side.transform(), {0, 0.2f, -3},
                                  static_cast<int>(gw::IdItem::Card));
    // Differs from the 0 of the card in the pickup row and of the card door's reader.
    glowing.IdCard = 1;
    // The right side of an assignment is evaluated first since C++17, so the outline is attached
    // before the `InterGlow` that points at it.
    glowing.gameObject().AddComponent<InterGlow>().highlightEffect =
        &glowing.gameObject().AddComponent<gw::OutlineHighlight>();

    gw::GameObject& zone =
        MakeTrigger(scene, "SetLight", &side.transform(), {0, 1, 0}, {3, 2, 2}, Tag::Untagged);
    gw::GameObject& lamp = MakeMarker(scene, "ZoneLight", &zone.transform(), {0, 3, 0});
    SetLight& lightZone = zone.AddComponent<SetLight>();
    lightZone.IsOn = true;
    // The lamp hangs 3 above the zone's centre, which is itself at 1, and is a child of the zone,
    // so moving the zone moves both.
    lightZone.lightMain = &lamp.AddComponent<gw::Light>(gw::LightType::Point, 0.0f);

    gw::GameObject& glass = MakeMarker(scene, "SetBreak", &side.transform(), {0, 0, 4});
    SetBreak& breakable = glass.AddComponent<SetBreak>();
    // Pieces 0.5 wide are set 0.6 apart, at 0, 0.6 and 1.2, which leaves 0.1 between them so that
    // their bodies do not touch.
    for (int i = 0; i < 3; ++i) {
        gw::GameObject& piece =
            MakeBlock(scene, fmt::format("bodys[{}]", i), &glass.transform(), {0.6f * i, 1, 0},
                      {0.5f, 0.5f, 0.1f}, ShapeRole::Scenery, "Default");
        auto& body = piece.AddComponent<gw::Rigidbody>();
        // A kinematic body ignores gravity and forces, so the pieces hang in place until this is
        // turned off.
        body.SetIsKinematic(true);
        breakable.bodys.push_back(&body);
    }

    gw::GameObject& locked = MakeBlock(scene, "ProccessItem", &side.transform(), {0, 0.5f, 8},
                                       {1, 1, 1}, ShapeRole::Mechanism);
    ProccessItem& lock = locked.AddComponent<ProccessItem>();
    auto& lockAnim = locked.AddComponent<gw::Animator>();
    lockAnim.AddParameter("status", 0);
    lock.animator = &lockAnim;
    lock.Lock = &MakeMarker(scene, "Lock", &locked.transform(), {0, 0.6f, 0});

    gw::GameObject& pushed = MakeBlock(scene, "MoveCam", &side.transform(), {0, 0.5f, 12},
                                       {0.5f, 0.5f, 0.5f}, ShapeRole::Scenery, "Default");
    MoveCam& mover = pushed.AddComponent<MoveCam>();
    mover.Rigidbody = &pushed.AddComponent<gw::Rigidbody>();
    // Added switched off, after its body has been assigned; the component has to be enabled before
    // it takes part in updates.
    mover.SetEnabled(false);

    MakeMarker(scene, "ViTri", &side.transform(), {0, 0, 16}).AddComponent<ViTri>().IsNull = true;
    MakeMarker(scene, "SetCam", &side.transform(), {0, 0, 18}).AddComponent<SetCam>();
    MakeMarker(scene, "MoveItem", &side.transform(), {0, 0, 20}).AddComponent<MoveItem>();
    MakeMarker(scene, "MoveRua", &side.transform(), {0, 0, 22}).AddComponent<MoveRua>();
}

}  // namespace

// Relies on the core returning `maps` with a `Map1`, as both are dereferenced unchecked; the
// player, by contrast, may be absent.
void BuildSandboxScene(gw::Scene& scene) {
    GameSceneOptions options;
    // Must be set before the core is built, since the options are read by that call.
    options.withRestore = false;
    GameSceneCore core = BuildGameSceneCore(scene, options);
    Map1& map = *core.maps->Map1;
    gw::Transform& room = map.transform();
    BuildRoom(scene, room);
    BuildPickups(scene, room, map);
    BuildDoors(scene, room, map);
    BuildTriggers(scene, room);
    BuildProps(scene, room);
    // Comes after the builders, so the pointers between doors, buttons, triggers and the map are
    // already filled in by this call.
    map.gameObject().SetActive(true);
    // The rig's origin is at the feet, so the player starts one unit above the floor and drops
    // onto it, two units short of the pickup row.
    if (core.player) core.player->transform().SetPosition({0, 1, 0});
    // Started on its own, the room still plays its pickups' and doors' sounds through the run's
    // audio hub, as it would after the boot scene.
    EnsureAudioManagers(scene);
}
