#pragma once
// Plays parsed playtest scripts against the real game, headless. Each script starts from a fresh
// game: a new engine, a new store (unless a data directory carries it over) and new offline
// services. Time is counted in frames of the fixed frame time, so every duration of a script is
// simulated real time and scripts go on while the game is paused.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "headless/GameDriver.h"
#include "headless/Script.h"
#include "headless/SelectorResolver.h"

namespace gw::play {

struct RunOptions {
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::optional<std::filesystem::path> settingsFile;
    // Every script ends, failed, once this much simulated real time has run.
    double limitSeconds = 30 * 60;
    // The scene a script starts in: the boot scene, as a player starts, unless a test level
    // that the menu never leads to is asked for (`--scene Sandbox`).
    std::string startScene = "Loading";
    // Walkable-mesh tiles made ahead of time (none: every tile is built), and how they are used.
    std::shared_ptr<NavTileStore> walkableTiles;
    TileStoreUse walkableTilesUse = TileStoreUse::Take;
};

// The game a run plays: its data directory, seed, settings and baked walkable mesh.
GameOptions GameOptionsFor(const RunOptions& run);

class ScriptRunner {
  public:
    // Failures are printed to `out`.
    ScriptRunner(RunOptions options, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Plays `script` from a fresh start; true when every command and check passed.
    bool Play(const Script& script);

    // The game of the script being played (tests inspect it from a hook).
    Game* game() { return game_.get(); }
    // Simulated real time since the script started.
    double elapsed() const { return static_cast<double>(frames_) * options_.dt; }

    // Called after the fresh game is built and before the script's first command (tests add
    // their own scenes here).
    std::function<void(Game&)> onFreshGame;
    // Called with the game once every command passed, before the game is taken down (the
    // desktop's screenshot after a script draws it here). `started` tells whether the script
    // started the game.
    std::function<void(Game&, bool started)> onFinished;
    // Called after every frame the script runs, with the simulated real time since its start
    // and the wall-clock seconds the game's own frame took (the script's work around it not
    // counted): the autoplay's transcript and the frame-cost log watch the game here.
    std::function<void(Game&, double now, double frameSeconds)> onFrame;

  private:
    struct Eval;
    Failure Exec(const Action& a);
    Failure EnsureStarted();
    // Runs `n` frames; `before(i)` runs ahead of frame i and may fail the command.
    Failure Frames(long n, const std::function<Failure(long)>& before = {});
    long FramesFor(double seconds) const;
    Eval Evaluate(const Check& c);
    Failure Hold(double seconds, const std::function<Failure(long)>& before,
                 const std::function<void()>& release);
    Resolution Find(const Selector& s);
    Failure FindOrFail(const Selector& s, GameObject*& out);

    RunOptions options_;
    std::ostream& out_;
    SelectorResolver resolver_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<GameDriver> driver_;
    bool started_ = false;
    long frames_ = 0;
};

}  // namespace gw::play
