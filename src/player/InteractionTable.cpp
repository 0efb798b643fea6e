/*
 * Keeps one handler per tag in a hash map; lookups treat a missing entry and an empty handler
 * alike, and a run calls a copy.
 */
#include "player/InteractionTable.h"

void InteractionTable::Set(Tag tag, Handler handler) {
    handlers_.insert_or_assign(tag, std::move(handler));
}

bool InteractionTable::Has(Tag tag) const {
    const auto it = handlers_.find(tag);
    return it != handlers_.end() && it->second;
}

bool InteractionTable::Run(Tag tag, gw::GameObject& target) const {
    const auto it = handlers_.find(tag);
    if (it == handlers_.end() || !it->second) return false;
    const Handler handler = it->second;
    handler(target);
    return true;
}
