#pragma once
// The headless front end of the game: `gloamwick --headless ...`, and the program
// `gloamwick-headless ...` that has nothing but it (no window, no sound, no GPU).
//
//   --play FILE...      play each playtest script from a fresh start; prints failures and
//                       "N passed, N failed"; exit status 0 only when none failed
//   (no --play)         the transcript: boot as a player would, run --seconds of simulated time
//                       and print what the player would see
//   --data-dir DIR      keep the store and files in DIR (carried over from script to script)
//   --seed N            the game's random seed (default 1)
//   --dt SECONDS        frame time (default 1/60)
//   --settings FILE     a settings file
//   --assets DIR        the game's assets folder (default: engine/platform/AssetsDir.h)
//   --seconds S         transcript length (default 12)
//   --limit SECONDS     overall limit of each script (default 1800)
//   --hash              after each script that passed, print "hash FILE <state hash>"
//   --soak POINT|Sandbox  the soak run (headless/Soak.h) from a save point or the test level,
//                       for --soak-minutes of simulated time (default 3)

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace gw::play {

// Runs the headless game with the arguments after the program name; returns the exit status.
int RunHeadless(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace gw::play
