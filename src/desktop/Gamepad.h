#pragma once
// Gamepads through SDL's game-controller API, on the same inputs as the keyboard and the touch
// screen: the left stick walks (it steers the on-screen joystick's way, so it flies the drone
// while the drone has the controls), the right stick looks, and the buttons press the keys
// whose shortcuts they share (south: Space, jump; west: E, interact; north: Q, drone; east: F,
// fire; right shoulder: T, teleport; Start and Back: Escape, the back key). Pads may come and
// go at any time; the newest one plugged in steers, and a pad pulled out lets go of everything
// it held.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace gw::desktop {

class Gamepad {
  public:
    // Stick travel (of 32767) ignored around the centre, as most pads rest a little off it.
    static constexpr int kDeadZone = 8000;

    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Opens every pad already plugged in (SDL's game-controller part must be started).
    void OpenAll();
    // Takes a controller event; the key a button stands for, pressed or released, for the caller
    // to feed as it feeds the keyboard's (nullopt for other events and unmapped buttons).
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    std::optional<KeyEvent> Handle(const SDL_Event& e, Input& input);
    // The sticks as they stand, for the frame about to run.
    void FeedSticks(Input& input) const;
    // The same as values (move, look); none while no pad is plugged in.
    struct Sticks {
        Vec2 move;
        Vec2 look;
    };
    std::optional<Sticks> ReadSticks() const;
    // Forgets the pad with this joystick instance id; whether it was one of ours (it then let
    // go of everything it held: the sticks and `MappedKeys`).
    bool Forget(SDL_JoystickID which);
    // Every key a button stands for.
    static std::vector<KeyCode> MappedKeys();

    int connected() const { return static_cast<int>(pads_.size()); }

    // The key a button stands for; KeyCode::None for buttons the game does not use.
    static KeyCode KeyOf(SDL_GameControllerButton button);
    // A stick's raw axis as -1..1 with the dead zone taken out (up is positive).
    static float Axis(Sint16 raw);

  private:
    struct Closer {
        void operator()(SDL_GameController* c) const;
    };
    using Pad = std::unique_ptr<SDL_GameController, Closer>;
    void Open(int deviceIndex);
    SDL_GameController* Active() const;

    std::vector<Pad> pads_;
};

}  // namespace gw::desktop
