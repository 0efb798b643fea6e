#pragma once
// Turns the window's finger events into the engine's per-frame touches: a finger that went down
// this frame is Began, one that moved is Moved, one that is still is Stationary, and one that
// lifted is Ended for exactly one frame before it is forgotten.

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace gw::desktop {

class TouchTracker {
  public:
    // Positions in engine screen pixels (origin bottom left).
    void Down(std::int64_t finger, Vec2 position);
    void Move(std::int64_t finger, Vec2 position);
    void Up(std::int64_t finger, Vec2 position);
    // Every finger lifted at once (focus loss): they end with the next frame.
    void CancelAll();

    // The touches for the coming frame.
    std::vector<Touch> Frame() const;
    // After the frame ran: ended fingers go, the others become stationary until they move.
    void EndFrame();
    bool empty() const { return fingers_.empty(); }

  private:
    struct Finger {
        std::int64_t id;
        int fingerId;  // small, stable id handed to the game
        Vec2 position;
        Vec2 delta;
        TouchPhase phase;
    };
    Finger* Find(std::int64_t id);
    int FreeId() const;
    std::vector<Finger> fingers_;
};

}  // namespace gw::desktop
