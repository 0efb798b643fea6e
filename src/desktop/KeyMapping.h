#pragma once
// The keyboard as the engine sees it: SDL scancodes (physical keys, so WASD stays WASD on any
// layout) mapped onto the engine's key codes.

#include <SDL2/SDL_scancode.h>

#include "engine/input/Input.h"

namespace gw::desktop {

// The engine key of a physical key, or KeyCode::None for keys the game does not use.
KeyCode MapScancode(SDL_Scancode scancode);

}  // namespace gw::desktop
