#pragma once
// The composition root of the game: one engine with the game's scenes registered, its key store
// and its services. The desktop window, the headless runner and the game's tests all start the
// game through this class, so they run the same thing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/services/Services.h"

namespace gw {

class NavTileStore;

struct GameOptions {
    // Where the key store, the log and the analytics file live; none: an in-memory store and no
    // files (tests, headless scripts without --data-dir).
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 1;
    // A settings file other than the data directory's.
    std::optional<std::filesystem::path> settingsFile;
    // Settings given as they are (a replay's, as its recording read them); before any file.
    std::optional<Settings> settings;
    // Walkable-mesh tiles made ahead of time (none: every tile is built), and how they are used.
    std::shared_ptr<NavTileStore> walkableTiles;
    TileStoreUse walkableTilesUse = TileStoreUse::Take;
    // Whether a link the game opens (the store page after a five-star rating) starts the
    // desktop's opener. Only the desktop window sets it; elsewhere the link is logged.
    bool openLinks = false;
    // The outside world as a recorded session saw it (docs/replays.md). With a clock start the
    // wall clock the game reads is that moment plus the frames' real time, so a replay reads
    // the same times; the remote-configuration reader, when set, answers for the file.
    std::optional<ConfigInfo::Clock::time_point> clockStart;
    std::function<FileText(const std::filesystem::path&)> readRemoteConfig;
};

class Game {
  public:
    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *engine_; }
    const GameOptions& options() const { return options_; }
    // The outside services, offline implementations set up from the settings file (`--settings`,
    // else `settings.json` in the data directory).
    Services& services() { return *services_; }

    // Loads the boot scene (or, for tests and tools, another registered scene); its Awake and
    // OnEnable hooks run at once, its Start with the first frame. False (logged) for a scene
    // that does not exist.
    bool Start(const std::string& scene = "Loading");
    void Tick(float dt) { engine_->Tick(dt); }
    // Writes the key store out (pause, focus loss, quit).
    void Flush();
    // The application went to the background (true) or came back: the game hears it (the
    // engine's lifecycle message) and, on going, the key store is written out, as a phone may
    // end a paused application without another word.
    void SetApplicationPaused(bool paused);

  private:
    GameOptions options_;
    std::unique_ptr<Engine> engine_;
    Services* services_ = nullptr;
    int logSink_ = -1;
};

// Registers "Loading" (0), "MenuGame" (1) and "Playing" (2) with their builders.
void RegisterGameScenes(Engine& engine);

}  // namespace gw
