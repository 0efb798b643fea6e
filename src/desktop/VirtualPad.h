#pragma once
// A developer's gamepad for the running window: SDL's virtual joystick, plugged in, pushed and
// pulled out from the developer console. Its changes go to SDL as a real pad's would (axes and
// buttons set on the virtual device), so the game hears them through SDL's game-controller events
// exactly as it hears a real pad, and the session's recording takes them down the same way.
//
//   pad plug                          plugs in a pad (a new one after every unplug)
//   pad unplug                        pulls it out
//   pad axis NAME VALUE               leftx, lefty, rightx, righty, lefttrigger, righttrigger;
//                                     VALUE -1..1 as SDL counts it (lefty -1 is pushed forward)
//   pad button NAME down|up           south, east, west, north (or a, b, x, y), start, back,
//                                     leftshoulder, rightshoulder, dpup, ... as SDL names them
//   pad                               what is plugged in and held
//
// The console takes the keys while it is open, and a game controller's button pressed then would
// go unheard; so axis and button changes wait until the console has closed and reach SDL in the
// first frame after, their events queued at once (plugging and pulling out happen at once).

#include <SDL2/SDL_joystick.h>

#include <string>
#include <vector>

namespace gw::desktop {

class VirtualPad {
  public:
    VirtualPad() = default;
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // One console command's words after `pad`; the console's answer.
    std::string Command(const std::vector<std::string>& args);
    // Hands the waiting changes to SDL (call once a frame while the console is closed).
    void Flush();

    bool plugged() const { return joystick_ != nullptr; }
    size_t waiting() const { return pending_.size(); }

  private:
    struct Change {
        bool button = false;
        int index = 0;
        Sint16 value = 0;
    };
    std::string Plug();
    std::string Unplug();

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    std::vector<Change> pending_;
};

}  // namespace gw::desktop
