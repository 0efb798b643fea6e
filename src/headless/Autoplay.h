#pragma once
// `gloamwick --headless --autoplay`: the game plays itself from a new game to the finish screen,
// following the whole-game playtest (built into the program), and prints a short transcript for
// a person to follow: scene changes, the missions shown, the save points reached and the
// analytics events, each stamped with the simulated time. The run passes or fails as that
// playtest does.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "headless/ScriptRunner.h"

namespace gw::play {

// The whole-game playtest's text, as built into the program.
std::string_view FullGameScript();

class Autoplay {
  public:
    Autoplay(RunOptions options, std::ostream& out);

    // Plays the whole game; false when the playthrough failed (the failure is printed).
    bool Run();

    // Called with the game at the finish, before it is taken down (the state hash).
    std::function<void(Game&)> onFinished;
    // Called after every frame, as the script runner's hook of that name.
    std::function<void(Game&, double now, double frameSeconds)> onFrame;

  private:
    // Prints what changed since the last frame.
    void Observe(Game& game, double now);
    void Print(double now, const std::string& what);

    RunOptions options_;
    std::ostream& out_;
    std::string scene_;
    int mission_ = -1;
    int savePoint_ = -1;
    size_t events_ = 0;
};

}  // namespace gw::play
