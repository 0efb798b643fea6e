#pragma once
// The desktop entry point of `gloamwick`: parses the window's command line and plays.
//
//   gloamwick [--data-dir DIR] [--seed N] [--settings FILE] [--width W --height H]
//             [--fullscreen] [--no-vsync] [--triggers] [--scene NAME] [--record FILE]
//   gloamwick --screenshot FILE --at SECONDS [--play SCRIPT] [--bench-frames N] [...]
//   gloamwick [--headless] --replay FILE [--until SECONDS] [--hash] (docs/replays.md)
//   gloamwick --replay FILE --screenshot OUT --at SECONDS [--width W --height H]

#include <span>
#include <string>

namespace gw::desktop {

int RunDesktop(std::span<const std::string> args);
// Plays a recorded session back (headless, or drawing one frame of it).
int RunReplay(std::span<const std::string> args);

}  // namespace gw::desktop
