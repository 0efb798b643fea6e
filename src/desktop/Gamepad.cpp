/*
 * Keeps a list of open SDL controllers and turns their state into the game's keys and stick
 * vectors. Pads enter through OpenAll or a device-added event and leave through Forget. Button
 * events go back to the caller as key events, while stick positions are polled by FeedSticks. The
 * list is in the order of opening, and its last pad is the one whose sticks are read; buttons are
 * taken from whichever pad sent the event.
 */
#include "desktop/Gamepad.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace gw::desktop {

void Gamepad::Closer::operator()(SDL_GameController* c) const {
    if (c) SDL_GameControllerClose(c);
}

Gamepad::Gamepad() = default;
Gamepad::~Gamepad() = default;

void Gamepad::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Open(i);
}

// Device indices shift as pads come and go, so a pad is recognised by its instance id. The check
// matters because SDL also sends added events for pads present at start-up, which OpenAll may
// already have opened.
void Gamepad::Open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& p : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == id) return;
    Pad pad{SDL_GameControllerOpen(deviceIndex)};
    if (!pad) {
        Log::Warning("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad.get());
    Log::Info("Gamepad connected: {}", name ? name : "unnamed");
    pads_.push_back(std::move(pad));
}

SDL_GameController* Gamepad::Active() const {
    return pads_.empty() ? nullptr : pads_.back().get();
}

KeyCode Gamepad::KeyOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::E;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::Q;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::F;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::T;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::Escape;
        default:
            return KeyCode::None;
    }
}

float Gamepad::Axis(Sint16 raw) {
    // A raw axis reaches -32768, one step further than the positive side; the clamp keeps the
    // result within -1..1.
    const int v = std::clamp(static_cast<int>(raw), -32767, 32767);
    const int mag = v < 0 ? -v : v;
    if (mag <= kDeadZone) return 0;
    // From the dead zone's edge to full tilt, so a small push starts slow rather than jumping.
    const float t = static_cast<float>(mag - kDeadZone) / static_cast<float>(32767 - kDeadZone);
    // For example, raw 20000 gives (20000 - 8000) / (32767 - 8000), about 0.48, and raw -20000
    // gives about -0.48.
    return v < 0 ? -t : t;
}

std::optional<Gamepad::KeyEvent> Gamepad::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, but in a removed event it is an
            // instance id, so the two cases can't share a lookup.
            Open(e.cdevice.which);
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (!Forget(e.cdevice.which)) return std::nullopt;
            // What the pad held is let go, as a pulled-out cable would have it.
            input.SetSticks({0, 0}, {0, 0});
            for (const KeyCode k : MappedKeys()) input.SetKey(k, false);
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode k = KeyOf(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (k == KeyCode::None) return std::nullopt;
            return KeyEvent{k, e.type == SDL_CONTROLLERBUTTONDOWN};
        }
        default:
            return std::nullopt;
    }
}

// Erasing the entry closes the controller through Closer. If it was the last in the list, the pad
// opened before it takes over the sticks.
bool Gamepad::Forget(SDL_JoystickID which) {
    const auto gone = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == which;
    });
    if (gone == pads_.end()) return false;
    pads_.erase(gone);
    Log::Info("Gamepad disconnected");
    return true;
}

// Built by running each SDL button through KeyOf, so a new mapping there is released on unplugging
// too. Escape appears twice, since Start and Back share it.
std::vector<KeyCode> Gamepad::MappedKeys() {
    std::vector<KeyCode> keys;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const KeyCode k = KeyOf(static_cast<SDL_GameControllerButton>(b));
        if (k != KeyCode::None) keys.push_back(k);
    }
    return keys;
}

// The dead zone applies to each axis by itself: a raw left stick of (20000, 5000) reads as about
// 0.48 across and nothing along the other axis.
std::optional<Gamepad::Sticks> Gamepad::ReadSticks() const {
    SDL_GameController* pad = Active();
    if (!pad) return std::nullopt;
    const auto axis = [pad](SDL_GameControllerAxis a) {
        return Axis(SDL_GameControllerGetAxis(pad, a));
    };
    // SDL counts a stick pushed up as negative; the game counts up as forward.
    return Sticks{{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)},
                  {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)}};
}

// With no pad open the input is left untouched rather than zeroed, so stick values set from
// elsewhere stay.
void Gamepad::FeedSticks(Input& input) const {
    if (const auto s = ReadSticks()) input.SetSticks(s->move, s->look);
}

}  // namespace gw::desktop
