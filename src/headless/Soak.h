#pragma once
// The soak ("monkey") run: the real game, headless, fed random but valid input for a long
// stretch of simulated time from a chosen start (a save point of the game scene, restored
// through the menu as a player would, or the test level), then checked for what long play
// must not do: throw, or leave behind more objects, running sequences or tweens than its own
// rules create. The input is a fixed function of the seed, so a failure repeats.
//
//   gloamwick --headless --soak POINT|Sandbox [--soak-minutes M] [--seed N] [--dt SECONDS]
//                       [--soak-trace]
//
// Each action is one of: hold the on-screen joystick, drag on the look field, tap a button
// that a press would reach (every button but the menu's "Quit"), tap the screen anywhere,
// hold a key the game reads, hold the keyboard axes, or do nothing for a while.
//
// The growth rule (docs/testing.md): after a warm-up in a freshly loaded scene, the input stops,
// the game settles for a few seconds, and the counts are taken; at the end the same is done
// again. Objects other than those the game's rules add (a book per shelf placement, under the
// shelf) must not have grown; running sequences and tweens must not have grown either. A scene
// load starts the baseline over, and the run is extended so that the last scene gets its
// warm-up and some play before the end.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace gw {
class Game;
}

namespace gw::play {

struct SoakOptions {
    // A save point 0..10 of the game scene, restored through the menu; none: the test level.
    std::optional<int> point;
    double minutes = 3;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    // Simulated seconds of play in a freshly loaded scene before its baseline is taken.
    double warmupSeconds = 20;
    // Simulated seconds without input before each count.
    double settleSeconds = 4;
    // Print each action with the time and the player's position (--soak-trace).
    bool trace = false;
    // Called after every action (tests plant a leak here to see the check catch it).
    std::function<void(Game&)> afterAction;
};

// The counts the growth rule compares.
struct SoakCounts {
    long objects = 0;  // every object of the loaded scenes, inactive ones included
    long ruled = 0;    // of those, the ones the game's rules add during play
    long sequences = 0;
    long tweens = 0;
    long unruled() const { return objects - ruled; }
};

SoakCounts CountForSoak(Game& game);

class Soak {
  public:
    Soak(SoakOptions options, std::ostream& out);
    // Plays the run and prints a summary; true when the game reached its start and every check
    // held.
    bool Run();

  private:
    SoakOptions options_;
    std::ostream& out_;
};

}  // namespace gw::play
