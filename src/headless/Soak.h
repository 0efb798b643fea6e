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
// On every frame the player must be inside the level being played (its `LevelBounds`); the
// first moment it is not fails the run with the position and the room it was last in.
//
// A game whose time stands (time scale 0) for more than 30 simulated seconds while no screen is
// shown that can set it going again (the pause screen, a reward or rating popup with a button a
// press reaches, an advertisement or the consent form) is frozen: the run fails at once and says
// where (scene, save point, time, the player, what the monkey did last, what a press reaches).
//
// The growth rule (docs/testing.md): after a warm-up in a freshly loaded scene, the input stops,
// the game settles for a few seconds, and the counts are taken, in a running game (a paused one
// gets more play first); at the end the same is done again. Objects other than those the game's
// rules add (a book per shelf placement, a bullet per gallery shot) must not have grown; running
// sequences (given a while to finish their waits) and tweens must not have grown either, beyond
// the states that simply last (a patrolling robot's loop, one endless tween per thing it
// changes). A scene load starts the baseline over, also one that lands while the game settles
// for a count, and the run is extended so that the last scene gets its warm-up and some play
// before the end. A game that is paused at every count to the run's limit is stuck, and a run
// whose scenes keep changing to its limit fails as such.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/navigation/NavigationWorld.h"

namespace gw {
class Game;
class NavTileStore;
}  // namespace gw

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
    // Walkable-mesh tiles made ahead of time (none: every tile is built), and how they are used.
    std::shared_ptr<NavTileStore> walkableTiles;
    TileStoreUse walkableTilesUse = TileStoreUse::Take;
    // Called after every action (tests plant a leak here to see the check catch it).
    std::function<void(Game&)> afterAction;
    // Called as the input stops before each count, with whether it is the end's count (tests
    // start a scene load there, as a last action may).
    std::function<void(Game&, bool atEnd)> beforeSettle;
};

// The counts the growth rule compares.
struct SoakCounts {
    long objects = 0;  // every object of the loaded scenes, inactive ones included
    long ruled = 0;    // of those, the ones the game's rules add during play
    long sequences = 0;
    // Of those, the loops of states that simply last: a patrolling robot's mumble.
    long lastingSequences = 0;
    long tweens = 0;
    // Of those, one endless tween per thing it changes (a pulsing light, a glowing item): a state
    // that lasts. A second endless tween on one thing counts as growth.
    long lastingTweens = 0;
    // The running sequences by their owner (object and class) and what they wait for, and the
    // live tweens by the object they are on, to say where a growth is.
    std::map<std::string, long> sequenceOwners;
    std::map<std::string, long> tweenOwners;
    bool paused = false;  // the game's time scale was 0
    long unruled() const { return objects - ruled; }
    long growingSequences() const { return sequences - lastingSequences; }
    long growingTweens() const { return tweens - lastingTweens; }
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
