/*
 * Checks the two translations of desktop input: SDL scancodes into the game's key codes, and
 * finger events into per-frame touches. TouchTracker collects Down, Move and Up events, Frame
 * returns the touches for the current frame, and EndFrame moves their phases on, so the order of
 * these calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include "desktop/KeyMapping.h"
#include "desktop/TouchTracker.h"

namespace gw::desktop {
namespace {

// Several physical keys may share one code: right shift reads as LeftShift and keypad Enter as
// Return. Unmapped keys such as F7 give None.
TEST(KeyMapping, MapsThePhysicalKeysTheGameReads) {
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_W, KeyCode::W},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDL_SCANCODE_F11, KeyCode::F11},
        {SDL_SCANCODE_F7, KeyCode::None},
        {SDL_SCANCODE_GRAVE, KeyCode::None},
    };
    for (const auto& [sc, key] : cases) EXPECT_EQ(MapScancode(sc), key) << static_cast<int>(sc);
}

TEST(TouchTracker, FingersGoThroughTheirPhasesOncePerFrame) {
    TouchTracker t;
    t.Down(100, {10, 10});
    t.Move(100, {15, 10});  // moved within the frame it went down: still Began
    auto f = t.Frame();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    EXPECT_EQ(f[0].fingerId, 0);
    EXPECT_EQ(f[0].position, Vec2(15, 10));
    t.EndFrame();

    EXPECT_EQ(t.Frame()[0].phase, TouchPhase::Stationary);
    t.Down(200, {500, 300});  // a second finger takes the next free id
    t.Move(100, {20, 12});
    f = t.Frame();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].phase, TouchPhase::Moved);
    // The delta is measured from the position of the previous frame: (20, 12) minus (15, 10).
    EXPECT_EQ(f[0].deltaPosition, Vec2(5, 2));
    EXPECT_EQ(f[1].fingerId, 1);
    t.EndFrame();

    t.Up(100, {20, 12});
    f = t.Frame();
    EXPECT_EQ(f[0].phase, TouchPhase::Ended);
    t.EndFrame();
    f = t.Frame();
    ASSERT_EQ(f.size(), 1u);  // the ended finger is gone after one frame
    EXPECT_EQ(f[0].fingerId, 1);

    // A finger id freed is reused, and events for unknown fingers are ignored.
    t.Down(300, {1, 1});
    t.Move(999, {2, 2});
    t.Up(998, {2, 2});
    f = t.Frame();
    ASSERT_EQ(f.size(), 2u);
    // Touches are listed in order of arrival, not by id, so the new finger comes second although
    // it took over id 0.
    EXPECT_EQ(f[1].fingerId, 0);

    t.CancelAll();
    for (const Touch& touch : t.Frame()) EXPECT_EQ(touch.phase, TouchPhase::Canceled);
    t.EndFrame();
    EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace gw::desktop
