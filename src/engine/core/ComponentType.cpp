/*
 * Keeps one process-wide list of component records behind a mutex; a record's id is its index in
 * that list, so searches by name go in registration order.
 */
#include "engine/core/ComponentType.h"

#include <mutex>

namespace gw {

namespace {
struct Records {
    std::mutex mutex;
    std::vector<const ComponentType*> all;
};
Records& TheRecords() {
    static Records records;
    return records;
}
}  // namespace

const std::vector<const ComponentType*>& ComponentRegistry::All() {
    return TheRecords().all;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Records& r = TheRecords();
    const std::scoped_lock lock(r.mutex);
    for (const ComponentType* t : r.all)
        if (t->name == name) return t;
    return nullptr;
}

void ComponentRegistry::Register(ComponentType& type) {
    Records& r = TheRecords();
    const std::scoped_lock lock(r.mutex);
    // Read before the push: the first record gets 0, the next 1.
    type.id = static_cast<int>(r.all.size());
    r.all.push_back(&type);
}

}  // namespace gw
