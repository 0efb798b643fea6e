// A gamepad as SDL presents it, played by SDL's virtual joystick: no hardware, no display.

#include "desktop/Gamepad.h"
#include "desktop/VirtualPad.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

namespace gw::desktop {
namespace {

// SDL is started and shut down for each test, so no device or queued event carries over to the
// next one.
class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        // The pad goes first, while SDL and the devices still exist; SDL_Quit has to come last.
        pad.reset();
        DetachAll();
        SDL_Quit();
    }
    // Plugs in a virtual pad with every axis and button a game controller has.
    int Plug() {
        // The device is attached and then also opened, because SDL's calls that set a virtual axis
        // or button take an open joystick and not an index.
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        joysticks.push_back(j);
        return index;
    }
    void DetachAll() {
        for (SDL_Joystick* j : joysticks) SDL_JoystickClose(j);
        joysticks.clear();
        // The devices move up as one goes, so index 0 is detached each time. The break keeps a
        // device that cannot be detached, such as a real one, from looping forever.
        while (SDL_NumJoysticks() > 0)
            if (SDL_JoystickDetachVirtual(0) != 0) break;
    }
    // Lets SDL deliver what happened, as the window's loop does each frame.
    std::vector<Gamepad::KeyEvent> Pump() {
        // Turns the state set on the virtual device into events for the loop below. Events that
        // yield no key, such as axis moves, are handled and leave nothing in the list.
        SDL_JoystickUpdate();
        std::vector<Gamepad::KeyEvent> keys;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (const auto k = pad->Handle(e, input)) keys.push_back(*k);
        return keys;
    }

    Input input;
    std::unique_ptr<Gamepad> pad = std::make_unique<Gamepad>();
    std::vector<SDL_Joystick*> joysticks;
};

TEST_F(GamepadTest, SticksWalkAndLookAndButtonsPressTheirKeys) {
    Plug();
    // Plugging in is itself an event, so the pad counts as connected after a pump and not before.
    Pump();
    ASSERT_EQ(pad->connected(), 1) << "a pad plugged in while the game runs is taken";
    SDL_Joystick* j = joysticks.front();
    // SDL's vertical axis is negative when pushed forward, while the move stick has forward as +1,
    // so the sign is turned on the way.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    auto keys = Pump();
    // Stick positions reach the input through this call and not through the key list, which is why
    // the list holds the button alone.
    pad->FeedSticks(input);
    EXPECT_NEAR(input.moveStick().y, 1.0f, 1e-4f);
    EXPECT_NEAR(input.moveStick().x, 0.0f, 1e-4f);
    EXPECT_NEAR(input.lookStick().x, 1.0f, 1e-4f);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, KeyCode::Space);
    EXPECT_TRUE(keys[0].down);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
    keys = Pump();
    // Two changes in one pump come out in order: Space goes up, then Escape goes down.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FALSE(keys[0].down);
    EXPECT_EQ(keys[1].key, KeyCode::Escape);

    // Pulled out: what it held is let go.
    input.SetKey(KeyCode::Space, true);
    // Closed here and taken off the list, so that TearDown does not close the same joystick a
    // second time.
    SDL_JoystickClose(j);
    joysticks.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(pad->connected(), 0);
    EXPECT_EQ(input.moveStick(), Vec2(0, 0));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
    pad->FeedSticks(input);  // no pad: nothing is fed, nothing breaks
    EXPECT_EQ(input.lookStick(), Vec2(0, 0));
}

// The console's pad: a virtual device SDL reports as any pad, its changes held back until the
// window hands them over (the console closed), then heard through the controller events.
TEST_F(GamepadTest, TheConsolesPadPlugsDrivesAndPullsOut) {
    // Local to the test body, so it is destroyed before TearDown shuts SDL down.
    VirtualPad dev;
    EXPECT_EQ(dev.Command({"axis", "leftx", "1"}), "pad: plug it in first (pad plug)");
    EXPECT_EQ(dev.Command({"plug"}), "pad plugged in");
    EXPECT_EQ(dev.Command({"plug"}), "pad: already plugged in");
    Pump();
    ASSERT_EQ(pad->connected(), 1);

    EXPECT_EQ(dev.Command({"axis", "lefty", "-1"}), "pad axis lefty -1");
    EXPECT_EQ(dev.Command({"axis", "rightx", "0.5"}), "pad axis rightx 0.5");
    EXPECT_EQ(dev.Command({"button", "south", "down"}), "pad button south down");
    // Wrong words change nothing.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"axis", "leftz", "1"},
                                                {"axis", "leftx", "2"},
                                                {"axis", "leftx", "nan"},
                                                {"button", "middle", "down"},
                                                {"button", "a", "held"},
                                                {"wiggle"}}) {
        SCOPED_TRACE(bad.front() + " " + (bad.size() > 1 ? bad[1] : ""));
        dev.Command(bad);
        // The three accepted commands are still queued; a refused one must neither add to the
        // queue nor empty it.
        EXPECT_EQ(dev.waiting(), 3u);
    }
    EXPECT_TRUE(Pump().empty()) << "nothing reaches SDL before the window hands it over";
    // ReadSticks gives nothing when no pad is there, so the connected check above has to hold
    // before it is dereferenced.
    EXPECT_EQ(pad->ReadSticks()->move, Vec2(0, 0));

    dev.Flush();
    EXPECT_EQ(dev.waiting(), 0u);
    const auto keys = Pump();
    // Three changes were handed over but one key is heard: the two axis moves show in the sticks
    // read below.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, KeyCode::Space);
    EXPECT_TRUE(keys[0].down);
    const Gamepad::Sticks s = *pad->ReadSticks();
    EXPECT_NEAR(s.move.y, 1.0f, 1e-4f) << "lefty -1 is pushed forward";
    // Travel is measured from the edge of the dead zone, so half a push gives less than 0.5. With
    // a dead zone near 8000 it is about 8384 / 24767, or 0.34.
    EXPECT_NEAR(s.look.x, (0.5f * 32767 - Gamepad::kDeadZone) / (32767 - Gamepad::kDeadZone),
                1e-3f);

    EXPECT_EQ(dev.Command({"unplug"}), "pad pulled out");
    Pump();
    EXPECT_EQ(pad->connected(), 0) << "pulled out while the game runs";
    EXPECT_EQ(dev.Command({"unplug"}), "pad: none plugged in");
    // Plugged in again: a new pad, at rest.
    EXPECT_EQ(dev.Command({"plug"}), "pad plugged in");
    Pump();
    ASSERT_EQ(pad->connected(), 1);
    // The old pad was pushed forward when it was pulled out, and none of that may carry over.
    EXPECT_EQ(pad->ReadSticks()->move, Vec2(0, 0));
}

TEST(GamepadMapping, DeadZoneAndButtons) {
    struct Case {
        Sint16 raw;
        float want;
    };
    // The edges of the dead zone give exactly 0, so motion starts smoothly from there. 20384 lies
    // halfway between a dead zone of about 8000 and 32767, hence 0.5. Sint16 goes one further down
    // than up, and -32768 must still come out as -1.
    for (const Case c : {Case{0, 0}, Case{Gamepad::kDeadZone, 0}, Case{-Gamepad::kDeadZone, 0},
                         Case{32767, 1}, Case{-32768, -1}, Case{20384, 0.5f}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_NEAR(Gamepad::Axis(c.raw), c.want, 1e-3f);
    }
    EXPECT_EQ(Gamepad::KeyOf(SDL_CONTROLLER_BUTTON_X), KeyCode::E);
    EXPECT_EQ(Gamepad::KeyOf(SDL_CONTROLLER_BUTTON_Y), KeyCode::Q);
    EXPECT_EQ(Gamepad::KeyOf(SDL_CONTROLLER_BUTTON_B), KeyCode::F);
    EXPECT_EQ(Gamepad::KeyOf(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), KeyCode::T);
    // A button with no key of its own answers None.
    EXPECT_EQ(Gamepad::KeyOf(SDL_CONTROLLER_BUTTON_DPAD_UP), KeyCode::None);
}

}  // namespace
}  // namespace gw::desktop
