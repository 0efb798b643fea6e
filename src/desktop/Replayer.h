#pragma once
// Plays a recorded session back (docs/replays.md): a game set up as the recording started, fed
// the recorded input through the same `InputFeed` the window used, frame by frame, its state
// compared with each checkpoint of the recording. `--replay` runs one; tests run them directly.
//
//   Replayer r(load.data, assetsDir);
//   if (!r.Start(error)) ...
//   const Replayer::Outcome o = r.Play();          // or Play(20.0): up to 20 s of the session
//   if (o.diverged) ... o.frame names the first checkpoint that differs

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "headless/ReplayFile.h"
#include "headless/StateHash.h"

namespace gw {
class Game;
namespace play {
class OutsideAnswers;
}
}  // namespace gw

namespace gw::desktop {

class InputFeed;

class Replayer {
  public:
    Replayer(const play::ReplayData& data, const std::filesystem::path& assetsDir);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Starts the game in the recorded scene; false with `error` set when it cannot.
    bool Start(std::string& error);

    // A key the recording never held, pressed before frame `frame` (counted from 1) and let go a
    // second of frames later: the tests' way of making a replay go another way.
    void AddStrayKey(KeyCode key, std::uint64_t frame);

    struct Outcome {
        std::uint64_t frames = 0;  // frames replayed
        double seconds = 0;        // their real time
        // The first checkpoint (or the end) whose state differs: frame `frames`; the one before
        // it that matched was after `lastMatched` frames.
        bool diverged = false;
        std::uint64_t lastMatched = 0;
        play::StateHash recorded, replayed;
        // Outside answers the game asked for that the recording did not hold.
        int missedAnswers = 0;
        // Stopped at `until` before the recording's end.
        bool stopped = false;
    };
    // Replays up to `until` seconds of the session (none: all of it), stopping at the first
    // checkpoint that differs.
    Outcome Play(std::optional<double> until = std::nullopt);

    Game& game() { return *game_; }
    // The feed, for drawing the replay where it stands (its overlay as it is).
    std::unique_ptr<InputFeed> TakeFeed();

  private:
    const play::ReplayData& data_;
    std::shared_ptr<play::OutsideAnswers> answers_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<InputFeed> feed_;
    KeyCode strayKey_ = KeyCode::None;
    std::uint64_t strayFrame_ = 0;
};

}  // namespace gw::desktop
