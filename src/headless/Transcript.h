#pragma once
// What a player would see, as text, while the game has no window: boots the game as a player
// would, runs a number of simulated seconds and prints every scene change, every UI object shown
// or hidden, every text that changes and every analytics event, stamped with the simulated time.

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "headless/ScriptRunner.h"

namespace gw::play {

class Transcript {
  public:
    Transcript(RunOptions options, std::ostream& out);

    // Plays `seconds` of simulated time from the boot; false when the game could not run.
    bool Run(double seconds);

    // Compares the game with the last frame and prints the differences (tests call it on their
    // own games).
    void Observe(GameDriver& driver, double now);

  private:
    struct Seen {
        Ref<GameObject> obj;
        bool active = false;
        std::string text;
        bool hasText = false;
    };
    void Print(double now, const std::string& what);

    RunOptions options_;
    std::ostream& out_;
    std::string scene_;
    std::map<const GameObject*, Seen> seen_;
    long events_ = 0;
};

// "Root/Child/Object": the object's names from its scene root.
std::string ObjectPath(const GameObject& obj);

// A transcript's line: "[ 12.34 s] what", stamped with the simulated time.
std::string StampedLine(double now, std::string_view what);

}  // namespace gw::play
