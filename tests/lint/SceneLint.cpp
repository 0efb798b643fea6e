/*
 * Collects two sets of tags, those that objects carry and those that some code reacts to, and
 * compares them only when asked for the result. Each inspection walks the loaded objects first,
 * then reads the dispatch tables and looks for the contact readers in the same engine. Both sets
 * and the problem list keep growing from one inspected engine to the next, so a tag carried in one
 * scene may be matched by a handler in another. Numbers in names need no such comparison: tables
 * pairing a parser with a range judge them on the spot.
 */
#include "lint/SceneLint.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "enemies/BotChilldren.h"
#include "enemies/Buff_low.h"
#include "enemies/ChimProccess.h"
#include "enemies/ControllSheriff.h"
#include "enemies/ProccessBotMap2.h"
#include "enemies/ProccessInteracBot.h"
#include "enemies/ProccessSheriff.h"
#include "enemies/Rua2Dau.h"
#include "enemies/SetGame2.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/WaypointPath.h"
#include "level/Map1.h"
#include "mechanisms/BiaDan.h"
#include "mechanisms/BulletFire.h"
#include "mechanisms/ControllerElevator.h"
#include "mechanisms/DestroyTru.h"
#include "mechanisms/Items.h"
#include "mechanisms/MoveElevetor.h"
#include "mechanisms/OpenCot.h"
#include "mechanisms/ProccessHandler.h"
#include "mechanisms/ProccessTru.h"
#include "mechanisms/RayCastGun.h"
#include "mechanisms/SetClosedDoor.h"
#include "mechanisms/SetLight.h"
#include "mechanisms/SetOpenDoor.h"
#include "mechanisms/SetPlayerInElevator.h"
#include "player/CollisionPlayer.h"
#include "player/ProccessDrone.h"
#include "player/ProccessPlayer.h"
#include "player/ProccessRayCast.h"
#include "player/ProccessRaycastPlayer.h"
#include "player/SetMovePlayerMap4.h"
#include "puzzles/ProccessBook.h"

namespace {

// Climbs the parent chain and prepends each name, so the root comes first:
// "MapController/Map1/Triggers/SetCamera9". SceneLintMain recognises its known findings by a part
// of this text, so a change of format breaks that match. Siblings with equal names get equal
// paths.
std::string PathOf(const gw::GameObject& obj) {
    std::string path = obj.name();
    for (const gw::Transform* p = obj.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

template <class T>
bool Present(gw::Engine& e) {
    return !e.FindObjectsOfType<T>(true).empty();
}

// The components that react to a tag in their own contact or hit hooks, by tag: the tag counts
// as handled in a scene that holds one of them.
struct ContactReader {
    Tag tag;
    // Stands as the place of the finding when no object carries the tag, since there is then no
    // object path to give.
    const char* who;
    // A plain function pointer, so an instantiation of Present, a named function and a lambda
    // without captures all fit the table.
    bool (*present)(gw::Engine&);
};

bool AnyPlayerReader(gw::Engine& e) {
    return Present<CollisionPlayer>(e) || Present<SetLight>(e) || Present<MoveElevetor>(e) ||
           Present<SetClosedDoor>(e) || Present<SetPlayerInElevator>(e) ||
           Present<ControllerElevator>(e) || Present<ProccessTru>(e) || Present<SetGame2>(e) ||
           Present<ProccessInteracBot>(e) || Present<ChimProccess>(e) || Present<Rua2Dau>(e) ||
           Present<ProccessSheriff>(e) || Present<BotChilldren>(e) || Present<ProccessBotMap2>(e) ||
           Present<ProccessRaycastPlayer>(e) || Present<SetMovePlayerMap4>(e);
}

// Kept by hand: a row proves only that the component exists, not that its hook tests for the tag.
// When a component starts or stops reacting to a tag, its row has to change too.
const ContactReader kContactReaders[] = {
    {Tag::Player_Tag, "the player's contact triggers", AnyPlayerReader},
    {Tag::Sheriff, "SetOpenDoor / SetClosedDoor",
     [](gw::Engine& e) { return Present<SetOpenDoor>(e) || Present<SetClosedDoor>(e); }},
    {Tag::Door, "ControllSheriff", Present<ControllSheriff>},
    {Tag::SetToadSter, "ControllSheriff", Present<ControllSheriff>},
    {Tag::RaoChan, "Buff_low", Present<Buff_low>},
    {Tag::SetBuff, "Buff_low", Present<Buff_low>},
    {Tag::Buff_low, "DestroyTru", Present<DestroyTru>},
    {Tag::Bullet, "BiaDan", Present<BiaDan>},
    {Tag::BiaDan, "RayCastGun", Present<RayCastGun>},
    {Tag::Ballon, "BulletFire", Present<BulletFire>},
    {Tag::Drone, "OpenCot", Present<OpenCot>},
    {Tag::Item, "ProccessHandler", Present<ProccessHandler>},
    {Tag::Rac, "ProccessHandler", Present<ProccessHandler>},
    {Tag::DroneMove, "ProccessDrone", Present<ProccessDrone>},
};

// Tags that mean "nothing to do here" on purpose, or that the engine itself reads.
bool Inert(Tag t) {
    return t == Tag::Untagged || t == Tag::None;
}

// Both ends are allowed values.
struct Range {
    int lo;
    int hi;
};

// An empty result means the name passed, which is what the callers test. With the range 1 to 7, a
// 9 gives "outside 1 to 7", while 1 and 7 themselves pass.
std::string Check(std::optional<int> n, Range r, std::string_view rule) {
    // Must come before the range test, which dereferences the optional.
    if (!n) return fmt::format("its name carries no {}", rule);
    if (*n < r.lo || *n > r.hi)
        return fmt::format("its name's {} is {}, outside {} to {}", rule, *n, r.lo, r.hi);
    return {};
}

// What a volume's handler reads from its name, by the volume's tag.
struct NameRule {
    Tag tag;
    const char* rule;
    // The game's own parser wherever possible, so the lint reads a name the same way the game
    // does.
    std::optional<int> (*read)(std::string_view);
    Range range;
};

// One parser can serve several rules with different ranges: a last digit of 3 passes for GameOver
// but fails for GameWin.
const NameRule kVolumeNames[] = {
    {Tag::SetCamera, "camera cue (last digit)", ProccessPlayer::TrailingDigit, {1, 7}},
    {Tag::PointSave, "save point (last two digits)", ProccessPlayer::SavePointNumber, {0, 11}},
    {Tag::BoxDrone, "area number (two digits after P)", ProccessPlayer::AreaNumber, {0, 99}},
    {Tag::SetPlayer, "floor trigger (last digit)", ProccessPlayer::TrailingDigit, {1, 2}},
    {Tag::GameWin, "win zone (last digit)", ProccessPlayer::TrailingDigit, {1, 2}},
    {Tag::GameOver, "lose zone (last digit)", ProccessPlayer::TrailingDigit, {1, 3}},
    {Tag::SetToadSter, "sheriff marker (last digit)", ProccessPlayer::TrailingDigit, {0, 9}},
};

// Fixes the marker letter, because the table's reader takes the name alone.
std::optional<int> ShelfKind(std::string_view name) {
    return ProccessBook::KindOf(name, 'h');
}
std::optional<int> PlaceKind(std::string_view name) {
    return ProccessBook::KindOf(name, 'X');
}

// What an interactable's handler reads from its name, by the item's kind.
struct ItemNameRule {
    gw::IdItem kind;
    const char* rule;
    std::optional<int> (*read)(std::string_view);
    Range range;
};

// An item whose kind has no row here is not checked for a number.
const ItemNameRule kItemNames[] = {
    {gw::IdItem::pin, "pin number (last digit)", ProccessPlayer::TrailingDigit, {0, 1}},
    {gw::IdItem::Sach, "book number (last digit)", ProccessPlayer::TrailingDigit, {0, 5}},
    {gw::IdItem::XepSach, "shelf book kind (digit after h)", ShelfKind, {1, 3}},
    {gw::IdItem::XepViTri, "shelf place kind (digit after X)", PlaceKind, {1, 3}},
};

}  // namespace

void SceneLint::Report(const std::string& where, std::string what) {
    problems_.push_back({where, std::move(what)});
}

// Needs an engine whose start hooks have run, or the action tables would still be unfilled;
// SceneLintMain runs one frame first. Only tags and strings are kept, so the engine may be
// destroyed afterwards.
void SceneLint::Inspect(gw::Engine& engine, const std::string& label) {
    engine.ForEachScene([&](gw::Scene& scene) {
        scene.ForEachObject([&](gw::GameObject& obj) { InspectObject(obj, label); });
    });
    // The dispatch tables the player and the view ray built when the scene started.
    for (ProccessPlayer* p : engine.FindObjectsOfType<ProccessPlayer>(true))
        for (const auto& [tag, fn] : p->actions)
            if (fn) handled_.emplace(tag, "ProccessPlayer.actions");
    for (ProccessRayCast* r : engine.FindObjectsOfType<ProccessRayCast>(true))
        for (const auto& [tag, fn] : r->actions)
            if (fn) handled_.emplace(tag, "ProccessRayCast.actions");
    for (const ContactReader& c : kContactReaders)
        if (c.present(engine)) handled_.emplace(c.tag, c.who);
    // The engine finds the view camera by its tag (a scene without one simply has none).
    handled_.emplace(Tag::MainCamera, "the engine's camera lookup");
    // The sheriff reacts to the number each of his paths carries.
    for (Map1* map : engine.FindObjectsOfType<Map1>(true))
        for (gw::WaypointPath* path : map->pathToadSters) {
            if (!path) continue;
            const std::string problem =
                Check(ProccessSheriff::PathNumber(ProccessSheriff::PathText(*path)), {0, 99},
                      "sheriff path number (after the first L)");
            if (!problem.empty())
                Report(label + ": " + PathOf(path->gameObject()), "a sheriff path: " + problem);
        }
}

void SceneLint::InspectObject(gw::GameObject& obj, const std::string& label) {
    const std::string where = label + ": " + PathOf(obj);
    const std::optional<Tag> tag = TagOf(obj);
    // Without a Tag value there is nothing to record or look up, so the name checks are skipped as
    // well.
    if (!tag) {
        Report(where, fmt::format("its tag '{}' names no tag of the game", obj.tag()));
        return;
    }
    // Keeps only the first place a tag is seen, so an unhandled tag on fifty objects gives one
    // finding, not fifty.
    if (!Inert(*tag)) carried_.emplace(*tag, where);
    CheckNames(obj, where);
}

void SceneLint::CheckNames(gw::GameObject& obj, const std::string& where) {
    for (const NameRule& r : kVolumeNames) {
        if (!HasTag(obj, r.tag)) continue;
        const std::string problem = Check(r.read(obj.name()), r.range, r.rule);
        if (!problem.empty())
            Report(where, fmt::format("tagged '{}': {}", TagText(r.tag), problem));
    }
    // Independent of the tag rules above: an object can fail both and be reported twice.
    const gw::Items* item = obj.GetComponent<gw::Items>();
    if (!item) return;
    for (const ItemNameRule& r : kItemNames) {
        if (item->IdItem != r.kind) continue;
        const std::string problem = Check(r.read(obj.name()), r.range, r.rule);
        if (!problem.empty())
            Report(where, fmt::format("an item of kind {}: {}", gw::IdItemName(r.kind), problem));
    }
}

std::vector<LintProblem> SceneLint::Finish() const {
    // Works on a copy, so calling this again, or after further inspections, does not pile up
    // duplicates.
    std::vector<LintProblem> all = problems_;
    for (const auto& [tag, where] : carried_)
        if (!handled_.contains(tag))
            all.push_back({where, fmt::format("it carries the tag '{}', which nothing handles",
                                              TagText(tag))});
    // The camera tag is exempt because Inspect enters it as handled even when no scene has a
    // camera. Inert tags are left out because InspectObject never records them as carried, so a
    // table entry for one would otherwise look unused.
    for (const auto& [tag, who] : handled_)
        if (!Inert(tag) && tag != Tag::MainCamera && !carried_.contains(tag))
            all.push_back(
                {who, fmt::format("handles the tag '{}', which no object carries", TagText(tag))});
    return all;
}
