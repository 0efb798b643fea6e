/*
 * Proves at compile time that the tag table can be indexed by tag, then moves tags between typed
 * form and the strings objects carry. Reading searches the table and may find nothing; writing
 * indexes it directly.
 */
#include "boot/Tag.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// The table is indexed by the enumeration: each entry must sit at its tag's place.
constexpr bool TableInOrder() {
    for (std::size_t i = 0; i < kTagNames.size(); ++i)
        if (static_cast<std::size_t>(kTagNames[i].tag) != i) return false;
    return true;
}
static_assert(TableInOrder(), "kTagNames must list the tags in the enumeration's order");
// A table cut short at its end would still be in order, so its last entry is checked too.
static_assert(kTagNames.back().tag == Tag::Bullet, "every tag needs its string in kTagNames");

}  // namespace

std::optional<Tag> TagOf(const gw::GameObject& obj) {
    return ParseTag(obj.tag());
}

bool HasTag(const gw::GameObject& obj, Tag tag) {
    // Compares strings without parsing, so an unknown string simply matches no tag.
    return obj.tag() == TagText(tag);
}

void SetTag(gw::GameObject& obj, Tag tag) {
    obj.SetTag(std::string(TagText(tag)));
}

void LogUnknownTag(std::string_view who, const gw::GameObject& obj) {
    gw::Log::Warning("{}: '{}' carries the tag '{}', which names no tag of the game; skipped", who,
                     obj.name(), obj.tag());
}
