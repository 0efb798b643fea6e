#pragma once
// The desktop entry point of `gloamwick`: parses the window's command line and plays.
//
//   gloamwick [--data-dir DIR] [--seed N] [--settings FILE] [--width W --height H]
//             [--fullscreen] [--no-vsync] [--triggers] [--scene NAME]
//   gloamwick --screenshot FILE --at SECONDS [--play SCRIPT] [--bench-frames N] [...]

#include <span>
#include <string>

namespace gw::desktop {

int RunDesktop(std::span<const std::string> args);

}  // namespace gw::desktop
