/*
 * Runs a virtual SDL gamepad from console words. Command plugs and unplugs at once, but an axis or
 * button change is only checked and appended to the pending list, which Flush later writes to the
 * device in the order typed. An open joystick handle is what marks the pad as plugged in: without
 * one, changes are refused and Flush does nothing. The instance id is kept beside it so that
 * Unplug can find the device again.
 */
#include "desktop/VirtualPad.h"

#include <SDL2/SDL.h>

#include <fmt/format.h>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

// The face buttons by where they sit, as the game's controls name them, besides SDL's letters.
SDL_GameControllerButton ButtonNamed(const std::string& name) {
    if (name == "south") return SDL_CONTROLLER_BUTTON_A;
    if (name == "east") return SDL_CONTROLLER_BUTTON_B;
    if (name == "west") return SDL_CONTROLLER_BUTTON_X;
    if (name == "north") return SDL_CONTROLLER_BUTTON_Y;
    // A name SDL doesn't know comes back as SDL_CONTROLLER_BUTTON_INVALID, which Command tests
    // for.
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

// The whole text must be a number: "0.5x" fails because parsing stops before the end. from_chars
// also accepts "nan" and "inf", hence the finite test; a NaN would slip through Command's range
// check, as both of its comparisons are false.
bool ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end && std::isfinite(out);
}

}  // namespace

VirtualPad::~VirtualPad() {
    // Unplug calls into SDL, so the pad must be destroyed while SDL's joystick support is still
    // running.
    if (joystick_) Unplug();
}

std::string VirtualPad::Command(const std::vector<std::string>& args) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return "pad: this window has no gamepad support";
    if (args.empty()) {
        if (!joystick_) return "pad: none plugged in";
        return fmt::format("pad: plugged in, {} change(s) waiting for the console to close",
                           pending_.size());
    }
    const std::string& what = args[0];
    if (what == "plug" && args.size() == 1) return Plug();
    if (what == "unplug" && args.size() == 1) return Unplug();
    if (what == "axis" && args.size() == 3) {
        if (!joystick_) return "pad: plug it in first (pad plug)";
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(args[1].c_str());
        float v = 0;
        if (axis == SDL_CONTROLLER_AXIS_INVALID) return fmt::format("pad: no axis {}", args[1]);
        if (!ParseFloat(args[2], v) || v < -1 || v > 1) return "pad axis: a value from -1 to 1";
        // The range check above keeps the product within Sint16. 0.5 gives 16383.5, which lround
        // takes to 16384; -1 gives -32767.
        pending_.push_back({false, axis, static_cast<Sint16>(std::lround(v * 32767.0f))});
        return fmt::format("pad axis {} {}", args[1], v);
    }
    if (what == "button" && args.size() == 3 && (args[2] == "down" || args[2] == "up")) {
        if (!joystick_) return "pad: plug it in first (pad plug)";
        const SDL_GameControllerButton button = ButtonNamed(args[1]);
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
            return fmt::format("pad: no button {}", args[1]);
        pending_.push_back({true, button, static_cast<Sint16>(args[2] == "down" ? 1 : 0)});
        return fmt::format("pad button {} {}", args[1], args[2]);
    }
    return "pad plug | pad unplug | pad axis NAME -1..1 | pad button NAME down|up";
}

std::string VirtualPad::Plug() {
    if (joystick_) return "pad: already plugged in";
    // The device gets as many axes and buttons as SDL's enums have, so the enum values that
    // Command queues serve directly as indices. It has no hats; the d-pad goes through buttons.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return fmt::format("pad: not plugged in: {}", SDL_GetError());
    // The device's values can only be set while it is open.
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) {
        // The text is copied first because the detach call may replace SDL's error message.
        const std::string why = SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        return fmt::format("pad: not plugged in: {}", why);
    }
    id_ = SDL_JoystickInstanceID(joystick_);
    Log::Info("Virtual pad plugged in");
    return "pad plugged in";
}

std::string VirtualPad::Unplug() {
    if (!joystick_) return "pad: none plugged in";
    // Changes not yet flushed die with this pad, so they can't reach one plugged in later.
    pending_.clear();
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Device indices shift as other pads come and go, so the index from attaching may be stale;
    // the instance id stays the same.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != id_) continue;
        if (SDL_JoystickDetachVirtual(i) != 0)
            Log::Warning("Virtual pad: not pulled out: {}", SDL_GetError());
        break;
    }
    id_ = -1;
    Log::Info("Virtual pad pulled out");
    return "pad pulled out";
}

void VirtualPad::Flush() {
    if (!joystick_) return;
    for (const Change& c : pending_) {
        const int failed =
            c.button ? SDL_JoystickSetVirtualButton(joystick_, c.index, static_cast<Uint8>(c.value))
                     : SDL_JoystickSetVirtualAxis(joystick_, c.index, c.value);
        // A change that fails is logged and not retried, and the rest still go out.
        if (failed != 0) Log::Warning("Virtual pad: {}", SDL_GetError());
    }
    if (pending_.empty()) return;
    // SDL reads the device now, so its controller events stand in the queue ahead of any key
    // that comes after (the console opened again would otherwise swallow a button).
    SDL_JoystickUpdate();
    Log::Info("Virtual pad: {} change(s) handed to SDL", pending_.size());
    pending_.clear();
}

}  // namespace gw::desktop
