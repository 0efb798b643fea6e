#pragma once
// The collider tags of the game as typed constants, with the one table that turns them into the
// strings objects carry and back. Levels tag their objects through these constants and handlers
// compare through them, so a tag is spelled once (in ConstName) and a misspelt one cannot build.
// A string that names no tag (damaged or foreign scene data) reads as no tag: it is logged by
// whoever meets it and the object is skipped, never handled as something else.

#include <array>
#include <optional>
#include <string_view>

#include "boot/ConstName.h"

namespace gw {
class GameObject;
}

enum class Tag {
    // The engine's own: what an object carries before anyone tags it, and the view camera.
    Untagged,
    MainCamera,
    // A one-shot trigger that has fired, or an object nothing reacts to (yet).
    None,
    Player_Tag,
    Item,
    DroneMove,
    DroneOpen2,
    SetCamera,
    BoxDrone,
    PointSave,
    GameOver,
    SetPlayer,
    Buff_low,
    GameWin,
    Sheriff,
    Door,
    SetToadSter,
    BiaDan,
    RaoChan,
    SetBuff,
    Drone,
    Ballon,
    Rac,
    Bullet,
};

struct TagName {
    Tag tag;
    std::string_view text;
};

// Every tag with the string scene objects carry for it, in the enumeration's order.
inline constexpr std::array<TagName, 24> kTagNames = {{
    {Tag::Untagged, "Untagged"},
    {Tag::MainCamera, "MainCamera"},
    {Tag::None, ConstName::None},
    {Tag::Player_Tag, ConstName::Player_Tag},
    {Tag::Item, ConstName::ItemTag},
    {Tag::DroneMove, ConstName::DroneMove},
    {Tag::DroneOpen2, ConstName::DroneOpen2},
    {Tag::SetCamera, ConstName::SetCamera},
    {Tag::BoxDrone, ConstName::BoxDrone},
    {Tag::PointSave, ConstName::PointSave},
    {Tag::GameOver, ConstName::GameOver},
    {Tag::SetPlayer, ConstName::SetPlayer},
    {Tag::Buff_low, ConstName::Buff_Low},
    {Tag::GameWin, ConstName::GameWin},
    {Tag::Sheriff, ConstName::Sheriff},
    {Tag::Door, ConstName::Door},
    {Tag::SetToadSter, ConstName::SetToadSter},
    {Tag::BiaDan, ConstName::BiaDan},
    {Tag::RaoChan, ConstName::RaoChan},
    {Tag::SetBuff, ConstName::SetBuff},
    {Tag::Drone, ConstName::Drone},
    {Tag::Ballon, ConstName::Ballon},
    {Tag::Rac, ConstName::Rac},
    {Tag::Bullet, ConstName::DanItem},
}};

// The string objects carry for `tag`.
constexpr std::string_view TagText(Tag tag) {
    return kTagNames[static_cast<std::size_t>(tag)].text;
}

// The tag `text` names, or nothing for a string that names none.
constexpr std::optional<Tag> ParseTag(std::string_view text) {
    for (const TagName& t : kTagNames)
        if (t.text == text) return t.tag;
    return std::nullopt;
}

// The tag `obj` carries, or nothing when its string names no tag.
std::optional<Tag> TagOf(const gw::GameObject& obj);
// Whether `obj` carries `tag`.
bool HasTag(const gw::GameObject& obj, Tag tag);
// Tags `obj`.
void SetTag(gw::GameObject& obj, Tag tag);
// Logs that `who` met an object whose tag string names no tag and skipped it.
void LogUnknownTag(std::string_view who, const gw::GameObject& obj);
