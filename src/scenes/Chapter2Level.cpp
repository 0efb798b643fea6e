#include "scenes/Chapter2Level.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "audio/ProccessAudio.h"
#include "boot/SaveGame.h"
#include "enemies/BotChilldren.h"
#include "enemies/Buff_low.h"
#include "enemies/ProccessBotMap2.h"
#include "enemies/RandomMovement.h"
#include "enemies/RaoChanController.h"
#include "enemies/SetGame2.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "level/GameController.h"
#include "level/LevelBounds.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/DestroyTru.h"
#include "mechanisms/Items.h"
#include "mechanisms/MoveElevetor.h"
#include "mechanisms/OpenCot.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/ProccessItem.h"
#include "mechanisms/ProccessTru.h"
#include "mechanisms/TruController.h"
#include "mechanisms/ViTri.h"
#include "player/SetMovePlayerMap4.h"
#include "puzzles/DungSach.h"
#include "puzzles/ProccessBook.h"
#include "scenes/AnimationSounds.h"
#include "scenes/GameSceneCore.h"
#include "scenes/LevelKit.h"
#include "ui/EventUi.h"

using gw::IdItem;
using gw::ShapeRole;
using gw::Vec3;
using levelkit::MakeBlock;
using levelkit::MakeItem;
using levelkit::MakeMarker;
using levelkit::MakeTrigger;

namespace {

// The chapter lies on its template's ground, x 275 to 355 and z -30 to 70. From south to
// north: the lobby the lift arrives in (z < 10), the library (10 to 30), the shelf room (30 to
// 40) and the arena (40 to 70), with the buffalo's pen east of the arena.
// The walls stand well above the highest jump: from the ledge and the raised pillars' tops (3
// units) a jump at the boosted speed lifts the feet to about 6.6.
constexpr float kWallHeight = 8.0f;
constexpr float kDoorWidth = 3.0f;
// Doorways are open up to here, a unit above the door panels (3), as the drone has always
// flown; the wall goes on above them, and no character fits through the slot over a panel.
constexpr float kDoorwayTop = 4.0f;
// Save points 3 to 5: the lift, inside the library, beyond the arena door.
constexpr Vec3 kSavePoints[3] = {{300, 1, 0}, {310, 1, 14}, {300, 1, 43}};
// The way the view faces at each (degrees about the up axis, 0 north, 90 east): from the lift
// to the library's door and the drone pad beside it, into the library, into the arena.
constexpr float kSaveYaws[3] = {55, 0, 0};

// Gives list entries names that match their field, so index 2 of "Pillars" becomes "Pillars[2]".
std::string Indexed(std::string_view field, int i) {
    return fmt::format("{}[{}]", field, i);
}

// A wall between two points on the ground (axis-aligned), solid to the navigation mesh, from
// `bottom` to the walls' top.
void Wall(gw::Scene& scene, gw::Transform& parent, std::string name, Vec3 centre, Vec3 size,
          float bottom = 0) {
    // The heights of `centre` and `size` are ignored; both come from `bottom`. A full wall is 8
    // high and centred at y 4, while a lintel with bottom 4 is 4 high and centred at y 6.
    MakeBlock(scene, std::move(name), &parent, {centre.x, (bottom + kWallHeight) / 2, centre.z},
              {size.x, kWallHeight - bottom, size.z}, ShapeRole::Wall);
}

// A wall along x at `z` from x0 to x1 with door gaps centred on `gaps`.
void WallX(gw::Scene& scene, gw::Transform& parent, const std::string& name, float z, float x0,
           float x1, std::initializer_list<float> gaps) {
    // `from` is the west end of the stretch still to be built. With x 285 to 335 and a gap at 310,
    // the pieces run from 285 to 308.5 and from 311.5 to 335, with a lintel between them.
    float from = x0;
    int piece = 0;
    const auto piece_to = [&](float to) {
        // A gap flush with the wall's end leaves nothing to build, and this test keeps out pieces
        // of zero or negative length.
        if (to - from > 0.01f)
            Wall(scene, parent, fmt::format("{}{}", name, piece++), {(from + to) / 2, 0, z},
                 {to - from, 0, 0.5f});
    };
    // Gaps have to be listed in ascending order and must not overlap, because `from` only moves
    // forward to the far edge of the last gap.
    for (float g : gaps) {
        piece_to(g - kDoorWidth / 2);
        Wall(scene, parent, fmt::format("{}Lintel{}", name, piece), {g, 0, z},
             {kDoorWidth, 0, 0.5f}, kDoorwayTop);
        from = g + kDoorWidth / 2;
    }
    // The rest of the wall after the last gap, or the whole wall when `gaps` is empty.
    piece_to(x1);
}

// The counterpart of `WallX` for a wall along z at `x`, with the same rules for the gaps. The
// arena's east wall, z 40 to 70 with a gap at 58, becomes pieces from 40 to 56.5 and from 59.5 to
// 70.
void WallZ(gw::Scene& scene, gw::Transform& parent, const std::string& name, float x, float z0,
           float z1, std::initializer_list<float> gaps) {
    float from = z0;
    int piece = 0;
    const auto piece_to = [&](float to) {
        if (to - from > 0.01f)
            Wall(scene, parent, fmt::format("{}{}", name, piece++), {x, 0, (from + to) / 2},
                 {0.5f, 0, to - from});
    };
    for (float g : gaps) {
        piece_to(g - kDoorWidth / 2);
        Wall(scene, parent, fmt::format("{}Lintel{}", name, piece), {x, 0, g},
             {0.5f, 0, kDoorWidth}, kDoorwayTop);
        from = g + kDoorWidth / 2;
    }
    piece_to(z1);
}

// A door across the x axis, or along z.
OpenDoor& MakeDoor(gw::Scene& scene, std::string name, gw::Transform& parent, Vec3 pos,
                   bool alongZ = false) {
    // The panel fills the gap's width and is thin across the wall, so `alongZ` has to agree with
    // the wall it stands in: true for a `WallZ`, false for a `WallX`.
    const Vec3 size = alongZ ? Vec3{0.3f, 3, kDoorWidth} : Vec3{kDoorWidth, 3, 0.3f};
    return levelkit::MakeDoor(scene, std::move(name), parent, pos, size);
}

Btn_OpenDoor& MakeControl(gw::Scene& scene, std::string name, gw::Transform& parent, Vec3 pos,
                          IdItem kind, Tag tag) {
    Btn_OpenDoor& b =
        levelkit::MakeDoorControl(scene, std::move(name), parent, pos, static_cast<int>(kind), tag);
    // The drone is sent into the control itself, so its trigger meets it.
    b.target = &b.transform();
    return b;
}

// Adds an animator whose "status" parameter exists from the start with value 0. Each call adds a
// component, so call it once per object and share the reference.
gw::Animator& StatusAnimator(gw::GameObject& obj) {
    auto& anim = obj.AddComponent<gw::Animator>();
    anim.AddParameter("status", 0);
    return anim;
}

// Puts marker `i` at `pos`, facing `yaw` degrees about the up axis.
void PlaceMarker(std::vector<gw::Transform*>& markers, int i, const char* what, Vec3 pos,
                 float yaw) {
    gw::Transform** m = gw::ElementAt(markers, i, what);
    if (!m || !*m) return;
    (*m)->SetPosition(pos);
    (*m)->SetEulerAngles({0, yaw, 0});
}

// Places an existing camera by its index in `GameController.cameras`. The position is set before
// the aim, because the direction to `lookAt` depends on where the camera stands.
void Camera(GameController& gc, int id, Vec3 pos, Vec3 lookAt) {
    gw::GameObject** cam = gw::ElementAt(gc.cameras, id, "GameController.cameras");
    if (!cam || !*cam) return;
    (*cam)->transform().SetPosition(pos);
    (*cam)->transform().LookAt(lookAt);
}

// ---- The lobby and the lift ----------------------------------------------------------------

void BuildLobby(gw::Scene& scene, gw::Transform& root, Map2& map) {
    gw::GameObject& cabin =
        MakeBlock(scene, "Thangmay", &root, {300, 0.05f, 0}, {4, 0.1f, 4}, ShapeRole::Mechanism);
    MoveElevetor& lift = cabin.AddComponent<MoveElevetor>();
    // Arriving here must not replay chapter one's ending.
    lift.CheckFinish = false;
    lift.target = {300, 0.05f, 4};
    lift.animator = &StatusAnimator(cabin);
    map.Thangmay = &lift;
    MakeTrigger(scene, "BoxP12", &root, {305, 1.5f, 0}, {40, 3, 18}, Tag::BoxDrone);
    WallX(scene, root, "LobbyWallSouth", -10, 285, 335, {});
    WallZ(scene, root, "LobbyWallWest", 285, -10, 10, {});
    WallZ(scene, root, "LobbyWallEast", 335, -10, 10, {});
}

// ---- The library ---------------------------------------------------------------------------

void BuildRobot(gw::Scene& scene, gw::Transform& root, Map2& map, const GameSceneCore& core) {
    gw::GameObject& bot = MakeMarker(scene, "Robot", &root, {310, 0, 22});
    gw::GameObject& body = MakeMarker(scene, "Body", &bot.transform(), {0, 1, 0});
    body.transform().SetLocalScale({1.2f, 2, 1.2f});
    body.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Enemy);
    auto& agent = bot.AddComponent<gw::NavMeshAgent>();
    agent.stoppingDistance = 0.5f;
    RandomMovement& robot = bot.AddComponent<RandomMovement>();
    robot.agent = &agent;
    robot.range = 3;
    robot.aus = &bot.AddComponent<gw::AudioSource>();
    for (int i = 0; const Vec3 c : {Vec3{295, 0, 20}, Vec3{310, 0, 16}, Vec3{325, 0, 22}})
        robot.centrePoints.push_back(
            &MakeMarker(scene, Indexed("centrePoints", i++), &root, c).transform());
    // It sees a moving player 6 units off (to the side of a 12 unit square) and catches within
    // about a unit of its body: a player seen at the edge who freezes within half a second is
    // still beyond its reach when the grace period (PlayerRig) runs out.
    gw::GameObject& detect =
        MakeTrigger(scene, "BotMap", &bot.transform(), {0, 1.5f, 0}, {12, 3, 12}, Tag::None);
    ProccessBotMap2& zone = detect.AddComponent<ProccessBotMap2>();
    zone.RandomMovement = &robot;
    zone.animator = &StatusAnimator(bot);
    gw::GameObject& catchObj = MakeTrigger(scene, "BotChilldren", &bot.transform(), {0, 1.5f, 0},
                                           {2.2f, 3, 2.2f}, Tag::None);
    BotChilldren& catcher = catchObj.AddComponent<BotChilldren>();
    catcher.BotMap2 = &zone;
    catcher.RandomMovement = &robot;
    catcher.PlayerMovement = core.gameController ? core.gameController->playerMovement : nullptr;
    robot.Bot2 = &zone;
    robot.BotChilldren = &catcher;
    map.RandomMovement = &robot;
    map.BotMap = &zone;
    map.VongBot = &MakeMarker(scene, "VongBot", &bot.transform(), {0, 0.05f, 0});
}

void BuildLibrary(gw::Scene& scene, gw::Transform& root, Map2& map, const GameSceneCore& core) {
    WallX(scene, root, "LibraryWallSouth", 10, 285, 335, {310});
    WallX(scene, root, "LibraryWallNorth", 30, 285, 335, {310});
    WallZ(scene, root, "LibraryWallWest", 285, 10, 30, {});
    WallZ(scene, root, "LibraryWallEast", 335, 10, 30, {});

    OpenDoor& door0 = MakeDoor(scene, "openDoors[0]", root, {310, 0, 10});
    // Drone pad 5 opens the library and wakes the robot.
    Btn_OpenDoor& pad = MakeControl(scene, "DronePad5", root, {306, 2.5f, 9.5f},
                                    IdItem::NutBamDrone, Tag::DroneMove);
    pad.IdDoor = 5;
    pad.OpenDoor = &door0;
    door0.Btn_OpenDoor = &pad;
    door0.idDoor = 5;
    OpenDoor& door1 = MakeDoor(scene, "openDoors[1]", root, {310, 0, 30});
    map.openDoors = {&door0, &door1, nullptr};

    MakeTrigger(scene, "Save_04", &root, {310, 1.5f, 13}, {4, 3, 2}, Tag::PointSave);
    MakeTrigger(scene, "BoxP16", &root, {310, 1.5f, 20}, {49, 3, 19}, Tag::BoxDrone);

    constexpr std::array<Vec3, 6> kBooks = {Vec3{290, 0.2f, 14}, Vec3{292, 0.2f, 27},
                                            Vec3{300, 0.2f, 21}, Vec3{320, 0.2f, 13},
                                            Vec3{328, 0.2f, 26}, Vec3{332, 0.2f, 17}};
    for (int n = 0; n < 6; ++n) {
        gw::Items& book = MakeItem(scene, fmt::format("Book{}", n), &root,
                                   kBooks[static_cast<size_t>(n)], static_cast<int>(IdItem::Sach));
        map.SachData.push_back(&book.gameObject());
        // Along the north wall, clear of door 1 in its middle and inside the east wall.
        const Vec3 at{288.0f + 8.0f * static_cast<float>(n) + (n >= 3 ? 4.0f : 0.0f), 0, 28.8f};
        gw::GameObject& tuSach = MakeMarker(scene, Indexed("TuSachs", n), &root, at);
        SetTag(tuSach, Tag::Item);
        tuSach.AddComponent<gw::Items>(IdItem::DungSach);
        tuSach.AddComponent<gw::BoxCollider>(Vec3{2, 2.5f, 0.8f}, Vec3{0, 1.25f, 0});
        tuSach.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Item);
        tuSach.AddComponent<gw::NavMeshWalkable>(false);
        DungSach& d = tuSach.AddComponent<DungSach>();
        d.id = n;
        d.Sach = &MakeBlock(scene, "Sach", &tuSach.transform(), {0, 1.4f, -0.5f},
                            {0.4f, 0.6f, 0.2f}, ShapeRole::Item);
        d.Sach->SetActive(false);
        map.TuSachs.push_back(&d);
    }
    BuildRobot(scene, root, map, core);
}

// ---- The shelf room ------------------------------------------------------------------------

gw::Prefab ShelfBookTemplate(int kind) {
    return [kind] {
        auto book = gw::GameObject::Create(fmt::format("Book_h{}_placed", kind));
        SetTag(*book, Tag::Item);
        book->SetLayer(gw::LayerMask::kDefault);
        book->AddComponent<gw::Items>(IdItem::XepSach);
        book->AddComponent<gw::BoxCollider>(Vec3{0.5f, 0.8f, 0.4f});
        book->AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Item);
        book->AddComponent<ProccessBook>();
        return book;
    };
}

// Returns camera cue 5, which the restore at save point 5 hides.
gw::GameObject* BuildShelf(gw::Scene& scene, gw::Transform& root, Map2& map, GameController& gc) {
    WallX(scene, root, "ShelfWallNorth", 40, 285, 335, {300});
    WallZ(scene, root, "ShelfWallWest", 285, 30, 40, {});
    WallZ(scene, root, "ShelfWallEast", 335, 30, 40, {});
    gw::GameObject& cue5 =
        MakeTrigger(scene, "SetCamera5", &root, {310, 1.5f, 32}, {3, 3, 1}, Tag::SetCamera);

    gw::GameObject& shelf = MakeMarker(scene, "GiaSach", &root, {316, 0, 38.5f});
    map.GiaSach = &shelf.transform();
    map.ViTris = &MakeMarker(scene, "ViTris", &root, {316, 0, 38.5f});
    for (int k = 1; k <= 3; ++k) map.Sachs.push_back(ShelfBookTemplate(k));

    // Four positions of each kind in a row; one book starts in place, eight out of place, and
    // each kind keeps a spare free position.
    constexpr std::array<std::array<const char*, 4>, 3> kStart = {{
        {"Book_h1_a", "Book_h2_a", "Book_h3_a", nullptr},
        {"Book_h1_b", "Book_h3_b", "Book_h3_c", nullptr},
        {"Book_h1_c", "Book_h2_b", "Book_h2_c", nullptr},
    }};
    constexpr std::array<char, 4> kSuffix = {'a', 'b', 'c', 'd'};
    int column = 0;
    for (int k = 1; k <= 3; ++k) {
        for (int i = 0; i < 4; ++i, ++column) {
            const Vec3 at{-5.5f + static_cast<float>(column), 1.2f, 0};
            gw::GameObject& slot =
                MakeMarker(scene, fmt::format("Slot_X{}_{}", k, kSuffix[static_cast<size_t>(i)]),
                           &map.ViTris->transform(), at);
            SetTag(slot, Tag::Item);
            slot.AddComponent<gw::Items>(IdItem::XepViTri);
            // Inside the book standing there: a taken position hides behind its book, so a
            // carried book's ray finds only free positions and never sticks on a taken one.
            slot.AddComponent<gw::BoxCollider>(Vec3{0.4f, 0.7f, 0.3f});
            slot.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Trigger);
            ViTri& v = slot.AddComponent<ViTri>();
            map.Positions(k)->push_back(&v);
            const char* bookName = kStart[static_cast<size_t>(k - 1)][static_cast<size_t>(i)];
            if (!bookName) {
                v.IsNull = true;
                continue;
            }
            const std::optional<int> bookKind = ProccessBook::KindOf(bookName, 'h');
            gw::GameObject& book = MakeMarker(scene, bookName, &shelf.transform(), at);
            book.AddComponent<gw::Items>(IdItem::XepSach);
            book.AddComponent<gw::BoxCollider>(Vec3{0.5f, 0.8f, 0.4f});
            book.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Item);
            ProccessBook& pk = book.AddComponent<ProccessBook>();
            pk.viTri = &v;
            pk.isTrue = bookKind == k;
            // A book in place cannot be taken.
            SetTag(book, pk.isTrue ? Tag::None : Tag::Item);
            if (!pk.isTrue) gc.Book.push_back(&book);
        }
    }
    gc.SetSaiViTri = static_cast<int>(gc.Book.size());
    map.ViTris->SetActive(false);

    // The locked box holds the arena door's key card.
    gw::GameObject& box = MakeMarker(scene, "ProccessItem", &root, {326, 0, 33});
    ProccessItem& lock = box.AddComponent<ProccessItem>();
    lock.animator = &StatusAnimator(box);
    gw::Items& card =
        MakeItem(scene, "CardArena", &root, {326, 0.3f, 33}, static_cast<int>(IdItem::Card));
    card.IdCard = 1;
    lock.Lock = &MakeBlock(scene, "Lock", &box.transform(), {0, 0.6f, 0}, {1.2f, 1.2f, 1.2f},
                           ShapeRole::Mechanism, "Default");
    map.ProccessItem = &lock;
    return &cue5;
}

// ---- The arena -----------------------------------------------------------------------------

// The way across: three pillars the drone raises, between the open floor in the south and east
// and the ledge along the west wall. Pillars 0 and 1 are the two ways up, each with steps on its
// south and east sides (the sides that face the open floor and the buffalo); pillar 2, west of
// pillar 1, bridges it to the ledge. From pillar 0 or pillar 2 the ledge is a short jump.
// A charge at a player standing on a pillar runs from where the buffalo last stood, on the open
// floor, and ends at that pillar's middle: no pillar stands behind another as seen from the
// open floor, so a charge never takes the next pillar of the way with it.
struct PillarSpec {
    Vec3 at;
    int id;
    // The sides with a step, as offsets from the pillar's middle.
    std::vector<Vec3> steps;
};

// Pillar tops are 3 units square: a jump across needs no pixel-exact landing.
constexpr float kPillarSide = 3.0f;
constexpr float kPillarHeight = 3.0f;
constexpr float kStepSide = 1.4f;
constexpr float kStepHeight = 1.5f;
// From a pillar's middle to the middle of a step beside it.
constexpr float kStepOffset = kPillarSide / 2 + 0.2f + kStepSide / 2;

void BuildPillars(gw::Scene& scene, gw::Transform& root, Map2& map, Buff_low& buff) {
    const std::array<PillarSpec, 3> pillars = {{
        {{294.5f, 0, 58.5f}, 0, {{0, 0, -kStepOffset}, {kStepOffset, 0, 0}}},
        {{300.5f, 0, 65.5f}, 1, {{0, 0, -kStepOffset}, {kStepOffset, 0, 0}}},
        {{294.5f, 0, 65.5f}, 2, {}},
    }};
    // The switches stand across the open floor, a short walk apart, from pillar 0's near the
    // pillars to pillar 2's out east: pressed from east to west, they lead a player who keeps
    // moving toward the pillars and away from where the buffalo's charges land.
    constexpr std::array<Vec3, 3> kSwitches = {{{299, 1.2f, 53}, {306, 1.2f, 51}, {312, 1.2f, 48}}};
    map.btn_MovePillars.assign(10, nullptr);
    for (const PillarSpec& p : pillars) {
        gw::GameObject& base = MakeMarker(scene, Indexed("Pillars", p.id), &root, p.at);
        buff.Pillars.push_back(&base.transform());
        gw::GameObject& lift =
            MakeMarker(scene, "Lift", &base.transform(), {0, -kPillarHeight - 0.2f, 0});
        TruController& tru = lift.AddComponent<TruController>();
        gw::GameObject& column =
            MakeBlock(scene, "TruMain", &lift.transform(), {0, kPillarHeight / 2, 0},
                      {kPillarSide, kPillarHeight, kPillarSide}, ShapeRole::Mechanism);
        auto& rb = column.AddComponent<gw::Rigidbody>();
        rb.SetIsKinematic(true);
        DestroyTru& breakable = column.AddComponent<DestroyTru>();
        breakable.IdTru = p.id;
        breakable.rbs = {&rb};
        breakable.clds = {&column};
        breakable.TruMain = &column.transform();
        gw::GameObject& top =
            MakeTrigger(scene, "ProccessTru", &lift.transform(), {0, kPillarHeight + 0.3f, 0},
                        {kPillarSide - 0.2f, 0.6f, kPillarSide - 0.2f}, Tag::None);
        top.AddComponent<ProccessTru>().id = p.id;
        // The climbing aid: the steps beside the pillar, gone a second after it is hit.
        gw::GameObject& steps = MakeMarker(scene, "JumpPlayer", &base.transform(), {0, 0, 0});
        breakable.JumpPlayer = &steps;
        for (int i = 0; const Vec3& s : p.steps)
            MakeBlock(scene, fmt::format("Step{}", i++), &steps.transform(),
                      {s.x, kStepHeight / 2, s.z}, {kStepSide, kStepHeight, kStepSide},
                      ShapeRole::Scenery);
        Btn_OpenDoor& sw =
            MakeControl(scene, fmt::format("PillarSwitch{}", p.id), root,
                        kSwitches[static_cast<size_t>(p.id)], IdItem::TruMove, Tag::DroneMove);
        sw.idTru = p.id;
        sw.truControllers = {&tru};
        map.btn_MovePillars[static_cast<size_t>(p.id + 1)] = &sw;
    }
    // The ledge along the west wall, level with the pillars' tops, with the chapter's end.
    MakeBlock(scene, "Ledge", &root, {288, kPillarHeight / 2, 62}, {6, kPillarHeight, 16},
              ShapeRole::Floor);
    MakeTrigger(scene, "GameWin1", &root, {287.5f, kPillarHeight + 1, 62}, {4, 2, 14},
                Tag::GameWin);
}

void BuildArena(gw::Scene& scene, gw::Transform& root, Map2& map, const GameSceneCore& core) {
    WallZ(scene, root, "ArenaWallWest", 285, 40, 70, {});
    WallZ(scene, root, "ArenaWallEast", 335, 40, 70, {58});
    WallX(scene, root, "ArenaWallNorth", 70, 285, 355, {});
    WallX(scene, root, "PenWallSouth", 50, 335, 355, {});
    WallZ(scene, root, "PenWallEast", 355, 50, 70, {});

    OpenDoor& door2 = MakeDoor(scene, "openDoors[2]", root, {300, 0, 40});
    door2.Card = true;
    door2.idDoor = 6;
    Btn_OpenDoor& reader =
        MakeControl(scene, "CardReader6", root, {303, 1.2f, 39.5f}, IdItem::NutBam, Tag::Item);
    reader.IdDoor = 6;
    reader.IdCard = 1;
    reader.OpenDoor = &door2;
    door2.Btn_OpenDoor = &reader;
    map.openDoors[2] = &door2;

    MakeTrigger(scene, "Save_05", &root, {300, 1.5f, 42}, {4, 3, 2}, Tag::PointSave);
    MakeTrigger(scene, "BoxP19", &root, {310, 1.5f, 55}, {49, 3, 29}, Tag::BoxDrone);
    MakeTrigger(scene, "SetCamera4", &root, {300, 1.5f, 46}, {6, 3, 1}, Tag::SetCamera);
    map.CollierPlayer = &MakeBlock(scene, "CollierPlayer", &root, {300, 1.5f, 40.6f}, {3, 3, 0.3f},
                                   ShapeRole::Wall);
    map.CollierPlayer->SetActive(false);
    // The ground of the arena; standing on it after the way across is gone brings the last charge.
    MakeTrigger(scene, "SetPlayer1", &root, {310, 0.5f, 56}, {49, 1, 27}, Tag::SetPlayer);

    // The buffalo's pen, its fence and its door into the arena.
    gw::GameObject& b = MakeMarker(scene, "Buff_low", &root, {350, 0.75f, 58});
    SetTag(b, Tag::Buff_low);
    b.AddComponent<gw::BoxCollider>(Vec3{1.4f, 1.5f, 2.4f}).SetIsTrigger(true);
    b.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Enemy);
    Buff_low& buff = b.AddComponent<Buff_low>();
    buff.animator = &StatusAnimator(b);
    auto& nav = b.AddComponent<gw::NavMeshAgent>();
    nav.speed = 6;
    nav.SetEnabled(false);
    buff.nav = &nav;
    map.buff_Low = &buff;
    map.TargetDomDom = &MakeMarker(scene, "TargetDomDom", &root, {345.5f, 0.75f, 58}).transform();
    map.TargetRaoChan = &MakeMarker(scene, "TargetRaoChan", &root, {345.5f, 0.75f, 58}).transform();
    gw::GameObject& fence = MakeMarker(scene, "RaoChanController", &root, {345, 0.75f, 58});
    SetTag(fence, Tag::RaoChan);
    fence.AddComponent<gw::BoxCollider>(Vec3{0.3f, 1.5f, 6});
    fence.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, ShapeRole::Mechanism);
    auto& body = fence.AddComponent<gw::Rigidbody>();
    body.SetUseGravity(false);
    RaoChanController& rao = fence.AddComponent<RaoChanController>();
    rao.rbs = &body;
    // The fence bends (blend shape 0) when the buffalo rams it.
    rao.SkinnedMeshRenderer = &fence.AddComponent<gw::SkinnedMeshRenderer>(1);
    buff.roaChanController = &rao;
    map.RaoChanController = &rao;
    OpenDoor& penDoor = MakeDoor(scene, "BuffDoor", root, {335, 0, 58}, true);
    penDoor.SetAniDoor(OpenDoor::kOpen);
    buff.door = &penDoor;
    MakeTrigger(scene, "SetBuff", &root, {332.5f, 1, 58}, {0.5f, 2, 3}, Tag::SetBuff);
    map.DauBot2 = &MakeMarker(scene, "DauBot2", &root, {330, 1.5f, 58}).transform();

    BuildPillars(scene, root, map, buff);

    // A column switch worked by flying the drone through it, and the shove volume it arms.
    gw::GameObject& cot = MakeMarker(scene, "Cot", &root, {320, 0, 66});
    TruController& column = cot.AddComponent<TruController>();
    column.IsTru = false;
    cot.transform().SetLocalPosition({320.08f, 0, 66});
    MakeBlock(scene, "CotBody", &cot.transform(), {0, 0.5f, 0}, {2, 1, 2}, ShapeRole::Mechanism);
    gw::GameObject& shove =
        MakeTrigger(scene, "SetMovePlayerMap4", &root, {320, 1.5f, 63}, {2, 3, 1}, Tag::None);
    column.SetMovePlayerMap4 = &shove.AddComponent<SetMovePlayerMap4>();
    gw::Items& cotSwitch = MakeItem(scene, "OpenCot", &root, {324, 2.5f, 68},
                                    static_cast<int>(IdItem::NutBamDrone2), Tag::DroneOpen2);
    OpenCot& opener = cotSwitch.gameObject().AddComponent<OpenCot>();
    opener.TruController = &column;
    opener.target = &cotSwitch.transform();
    opener.nut1 = std::make_shared<gw::Material>("CotBody");
    opener.materials = {nullptr, std::make_shared<gw::Material>("CotClosed"),
                        std::make_shared<gw::Material>("CotOpen")};
    cotSwitch.gameObject().AddComponent<gw::BoxCollider>(Vec3{1, 1, 1}).SetIsTrigger(true);

    // A floor trap in the arena's south-east corner, off the way across.
    gw::GameObject& tile =
        MakeBlock(scene, "TrapTile", &root, {328, 0.05f, 44}, {3, 0.1f, 3}, ShapeRole::Floor);
    auto& tileBody = tile.AddComponent<gw::Rigidbody>();
    tileBody.SetIsKinematic(true);
    gw::GameObject& trap =
        MakeTrigger(scene, "SetGame2", &root, {328, 0.6f, 44}, {2.6f, 1, 2.6f}, Tag::None);
    SetGame2& setGame2 = trap.AddComponent<SetGame2>();
    setGame2.Parent = &tile;
    setGame2.RbParent = &tileBody;
    setGame2.SetNav = &MakeMarker(scene, "TrapNav", &root, {328, 0, 44});
    (void)core;
}

// The sounds of this chapter's own animated objects (doors and the character have theirs from
// the level kit and the rig): the locked box's opening, once its lock is gone.
void BindAnimationSounds(Map2& map) {
    if (!map.ProccessItem || !map.ProccessItem->animator) return;
    gw::Animator& box = *map.ProccessItem->animator;
    box.AddState("Shut");
    box.AddState("Open", 1.0f);
    box.MapStatus(0, "Shut");
    box.MapStatus(1, "Open");
    animsounds::Bind(box, "Open", 0.0f, &ProccessAudio::OpenTu);
}

}  // namespace

// The boxes meet exactly at the shared walls, z 10, 30 and 40 and x 335, so a player in a doorway
// is still inside the bounds. When a wall moves, its box has to move too.
void AddChapter2Bounds(LevelBounds& bounds) {
    // From a unit below the floor to the top of the walls.
    constexpr float kBelow = -1.0f;
    bounds.Add("the lobby", {285, kBelow, -10}, {335, kWallHeight, 10});
    bounds.Add("the library", {285, kBelow, 10}, {335, kWallHeight, 30});
    bounds.Add("the shelf room", {285, kBelow, 30}, {335, kWallHeight, 40});
    bounds.Add("the arena", {285, kBelow, 40}, {335, kWallHeight, 70});
    bounds.Add("the buffalo's pen", {335, kBelow, 50}, {355, kWallHeight, 70});
}

void BuildChapter2Level(gw::Scene& scene, const GameSceneCore& core) {
    Map2* map = core.maps ? core.maps->Map2 : nullptr;
    GameController* gc = core.gameController;
    if (!map || !gc) {
        gw::Log::Warning("Chapter two: no holder or level controller to build on");
        return;
    }
    gw::Transform& root = map->transform();
    AddChapter2Bounds(map->gameObject().AddComponent<LevelBounds>());
    BuildLobby(scene, root, *map);
    BuildLibrary(scene, root, *map, core);
    gw::GameObject* cue5 = BuildShelf(scene, root, *map, *gc);
    BuildArena(scene, root, *map, core);
    BindAnimationSounds(*map);

    if (SaveGame* save = core.saveGame)
        for (int i = 0; i < 3; ++i)
            PlaceMarker(save->PointSavesPlayer, 3 + i, "SaveGame.PointSavesPlayer", kSavePoints[i],
                        kSaveYaws[i]);
    if (EventUi* events = core.eventUi) {
        // The drone's start and teleport spots of areas 12, 16 and 19. A start faces the way
        // its view starts: area 12's toward drone pad 5, the others into their rooms.
        struct Spot {
            int area;
            Vec3 pos;
            float yaw;
        };
        constexpr std::array<Spot, 6> kSpots = {{{11, {300, 3, -6}, 0},
                                                 {12, {302, 3, 2}, 30},
                                                 {15, {306, 3, 4}, 0},
                                                 {16, {310, 3, 16}, 0},
                                                 {18, {300, 3, 36}, 0},
                                                 {19, {302, 3, 46}, 0}}};
        for (const Spot& spot : kSpots)
            PlaceMarker(events->Pos, spot.area, "EventUi.Pos", spot.pos, spot.yaw);
    }

    Camera(*gc, 11, {300, 5, 44}, {310, 1, 56});
    Camera(*gc, 12, {340, 4, 52}, {350, 1, 58});
    Camera(*gc, 13, {316, 3, 32}, {316, 1, 38.5f});
    Camera(*gc, 19, {312, 5, 50}, {297, 2, 62});

    if (SaveGame* save = core.saveGame) {
        if (save->SetObjects.size() < 5) save->SetObjects.resize(5, nullptr);
        save->SetObjects[4] = cue5;
    }
}
