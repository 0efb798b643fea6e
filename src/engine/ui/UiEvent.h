#pragma once
// A list of callbacks that a UI control raises (a button's click, a slider's value change).
// Listeners can be removed by the id `AddListener` returns, or tied to an owner object so that
// they lapse when it is destroyed; a scene's callbacks never outlive the scene that way.
//
// Raising is safe against changes made by the listeners themselves: a listener added while the
// event is raised first runs the next time, one removed while it is raised no longer runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace gw {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    // Adds a listener; returns its id (never 0). An empty function is refused and returns 0.
    ListenerId AddListener(Listener fn) { return Add(std::move(fn), {}, false); }
    // Adds a listener that is skipped and dropped once `owner` has been destroyed.
    ListenerId AddListener(Listener fn, const Object& owner) {
        return Add(std::move(fn), owner.lifeId(), true);
    }
    // Removes one listener; false when the id is unknown (already removed).
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    // Listeners that would run now (lapsed owners not counted).
    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries_)
            if (!Lapsed(*e)) ++n;
        return n;
    }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const auto& e) { return Lapsed(*e); });
        // A snapshot: listeners may add, remove or even destroy the control that raises this.
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->removed || Lapsed(*e)) continue;
            e->fn(args...);
        }
    }

  private:
    struct Entry {
        ListenerId id = 0;
        Listener fn;
        LifeId owner;
        bool hasOwner = false;
        bool removed = false;
    };
    static bool Lapsed(const Entry& e) {
        if (!e.hasOwner) return false;
        return !e.owner.alive();
    }
    ListenerId Add(Listener fn, LifeId owner, bool hasOwner) {
        if (!fn) return 0;
        auto e = std::make_shared<Entry>();
        e->id = ++lastId_;
        e->fn = std::move(fn);
        e->owner = owner;
        e->hasOwner = hasOwner;
        entries_.push_back(e);
        return e->id;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace gw
