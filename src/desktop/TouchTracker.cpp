/*
 * Collects finger events between frames and reports them as touches. Down, Move and Up edit the
 * entries in fingers_, Frame copies them out, and EndFrame must follow it to drop finished touches
 * and reset the rest.
 */
#include "desktop/TouchTracker.h"

#include <algorithm>

namespace gw::desktop {

// Finished entries are skipped, so an id that comes down again before EndFrame starts a new touch.
TouchTracker::Finger* TouchTracker::Find(std::int64_t id) {
    for (Finger& f : fingers_)
        if (f.id == id && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled)
            return &f;
    return nullptr;
}

int TouchTracker::FreeId() const {
    // Takes the lowest unused number: with 0 and 2 held, the next finger gets 1. Finished entries
    // still count, so two touches in one frame do not share an id.
    for (int id = 0;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return f.fingerId == id; });
        if (!used) return id;
    }
}

void TouchTracker::Down(std::int64_t finger, Vec2 position) {
    // A second "down" for a finger already down is a lost "up": treat it as a move.
    if (Find(finger)) {
        Move(finger, position);
        return;
    }
    fingers_.push_back({finger, FreeId(), position, {0, 0}, TouchPhase::Began});
}

void TouchTracker::Move(std::int64_t finger, Vec2 position) {
    Finger* f = Find(finger);
    if (!f) return;
    // Several moves in a frame add up: x going 10, 14, 11 gives 4 - 3 = 1.
    f->delta += position - f->position;
    f->position = position;
    // A finger that went down this frame stays Began: the game must see the start.
    if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
}

void TouchTracker::Up(std::int64_t finger, Vec2 position) {
    Finger* f = Find(finger);
    if (!f) return;
    f->delta += position - f->position;
    f->position = position;
    f->phase = TouchPhase::Ended;
}

void TouchTracker::CancelAll() {
    for (Finger& f : fingers_) f.phase = TouchPhase::Canceled;
}

std::vector<Touch> TouchTracker::Frame() const {
    std::vector<Touch> out;
    out.reserve(fingers_.size());
    for (const Finger& f : fingers_) out.push_back({f.fingerId, f.position, f.delta, f.phase});
    return out;
}

void TouchTracker::EndFrame() {
    // Erasing must come first, since the loop below would turn finished touches into Stationary
    // ones.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.phase = TouchPhase::Stationary;
        f.delta = {0, 0};
    }
}

}  // namespace gw::desktop
