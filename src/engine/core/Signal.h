#pragma once
// A multicast callback: the SDK events that several listeners may watch (ad loaded, app state
// changed, language switched). Listeners connect and later disconnect by id; a listener removed
// while the signal is being raised is not called afterwards, and one added during a raise waits
// for the next one.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gw {

using SignalId = std::uint64_t;

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Returns the id to pass to `Disconnect`; never 0, so 0 can mean "not connected".
    SignalId Connect(Handler handler) {
        if (!handler) return 0;
        auto slot = std::make_shared<Slot>(Slot{++lastId_, std::move(handler), true});
        slots_.push_back(slot);
        return slot->id;
    }

    // Unknown or already removed ids are ignored.
    void Disconnect(SignalId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->connected = false;
                slots_.erase(it);
                return;
            }
        }
    }
    void DisconnectAll() {
        for (auto& s : slots_) s->connected = false;
        slots_.clear();
    }

    void Emit(const Args&... args) const {
        const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& s : snapshot)
            if (s->connected) s->handler(args...);
    }

    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }

  private:
    struct Slot {
        SignalId id;
        Handler handler;
        bool connected;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    SignalId lastId_ = 0;
};

}  // namespace gw
