/*
 * Holds the recorded plays oldest first, each stamped with the engine's frame and time. Queries
 * scan for an exact clip name and see only the plays that trimming has kept.
 */
#include "engine/audio/AudioLog.h"

#include <algorithm>

namespace gw {

void AudioLog::Record(AudioPlay play) {
    play.frame = engine_.time().frameCount;
    play.time = engine_.time().time;
    plays_.push_back(std::move(play));
    while (plays_.size() > capacity_) plays_.pop_front();
}

int AudioLog::Count(std::string_view clip) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(),
                                          [&](const AudioPlay& p) { return p.clip == clip; }));
}

int AudioLog::CountHeard(std::string_view clip) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](const AudioPlay& p) {
        return p.clip == clip && !p.muted && p.volume > 0;
    }));
}

// Points into the deque: appending leaves it valid, but trimming that entry or calling Clear does
// not.
const AudioPlay* AudioLog::Last(std::string_view clip) const {
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

void AudioLog::SetCapacity(std::size_t capacity) {
    // At least one slot remains, so Record never trims the play it just added.
    capacity_ = std::max<std::size_t>(1, capacity);
    while (plays_.size() > capacity_) plays_.pop_front();
}

}  // namespace gw
