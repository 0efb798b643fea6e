#pragma once
// What an object the player meets does, by its tag: the table of the character's trigger (what a
// touched volume does) and of the interaction ray (what a newly selected object does). Filled
// when the scene starts; a tag without a handler does nothing.

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "boot/Tag.h"

namespace gw {
class GameObject;
}  // namespace gw

class InteractionTable {
  public:
    using Handler = std::function<void(gw::GameObject&)>;
    using Map = std::unordered_map<Tag, Handler>;

    // `tag` gets `handler`, replacing the one it had.
    void Set(Tag tag, Handler handler);
    void clear() { handlers_.clear(); }

    // A handler is there for `tag` (an empty one counts as none).
    bool Has(Tag tag) const;
    // Runs the handler of `tag` on `target`; false when there is none. The handler is held for
    // the call, so that it may retag or switch off `target` or refill this table meanwhile.
    bool Run(Tag tag, gw::GameObject& target) const;

    std::size_t size() const { return handlers_.size(); }
    Map::const_iterator begin() const { return handlers_.begin(); }
    Map::const_iterator end() const { return handlers_.end(); }

  private:
    Map handlers_;
};
