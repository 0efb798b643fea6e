#include "engine/core/Object.h"

namespace gw {

Life::Life() {
    detail::LifeTable& t = detail::Lives();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.generation.size());
        t.generation.push_back(0);
    }
    // From free (even) to held (odd), so never 0 while held.
    id_ = {index, ++t.generation[index]};
}

Life::~Life() {
    detail::LifeTable& t = detail::Lives();
    if (id_.index >= t.generation.size() || t.generation[id_.index] != id_.generation) return;
    ++t.generation[id_.index];  // held (odd) to free (even)
    t.free.push_back(id_.index);
}

}  // namespace gw
