/*
 * Remembers the model chosen for each mesh shape and asks the library again only when the facts or
 * the library differ. Choose stamps the entry with the current frame; EndFrame drops entries
 * without that stamp and moves the counter on, so it belongs after the frame's last Choose.
 */
#include "desktop/ModelChoiceCache.h"

#include <algorithm>
#include <iterator>

namespace gw::desktop {

bool ModelChoiceCache::Entry::Same(const ModelLibrary& lib, const ObjectFacts& facts) const {
    if (library != &lib || role != facts.role || shape != facts.shape || name != facts.name ||
        parentName != facts.parentName || tag != facts.tag)
        return false;
    if (item.has_value() != facts.item.has_value() || (item && *item != *facts.item)) return false;
    return numbers.size() == facts.numbers.size() &&
           std::equal(numbers.begin(), numbers.end(), facts.numbers.begin());
}

ModelChoice ModelChoiceCache::Choose(const ModelLibrary& library, const MeshShape* shape,
                                     const ObjectFacts& facts) {
    Entry& e = entries_[shape];
    // Stamped before the early return, so a reused entry also survives EndFrame.
    e.frame = frame_;
    if (e.library && e.Same(library, facts)) return e.choice;
    ++matches_;
    e.library = &library;
    e.name = facts.name;
    e.parentName = facts.parentName;
    e.tag = facts.tag;
    e.role = facts.role;
    e.shape = facts.shape;
    e.item = facts.item ? std::optional<std::string>(*facts.item) : std::nullopt;
    e.numbers = facts.numbers;
    e.choice = library.Choose(facts);
    return e.choice;
}

void ModelChoiceCache::EndFrame() {
    // erase returns the next iterator, which keeps the walk valid after a removal.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.frame == frame_ ? std::next(it) : entries_.erase(it);
    ++frame_;
}

}  // namespace gw::desktop
