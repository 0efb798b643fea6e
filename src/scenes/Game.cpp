#include "scenes/Game.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/persistence/FileKeyStore.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/FileLogSink.h"
#include "services/GameSettings.h"

namespace gw {

Game::Game(GameOptions options)
    : options_(std::move(options)), engine_(std::make_unique<Engine>()) {
    engine_->random().Seed(options_.seed);
    if (options_.dataDir) {
        // Anyone else who can write in the directory could plant links where the game writes:
        // such a directory is not used at all, and this run keeps everything in memory.
        if (const std::string problem = CheckDataDir(*options_.dataDir); !problem.empty()) {
            Log::Error(
                "The data directory {} {}; it is not used, and this run keeps progress and "
                "settings in memory only",
                options_.dataDir->string(), problem);
            options_.dataDir.reset();
        }
    }
    if (options_.dataDir) {
        logSink_ = FileLogSink::Install(*options_.dataDir);
        auto store = std::make_unique<FileKeyStore>(*options_.dataDir);
        // Names the store's file in the log of every start, whatever it held.
        Log::Info("Key store {}: {} keys read", store->FilePath().string(), store->All().size());
        engine_->SetPrefs(std::move(store));
    }
    ServicesOptions services;
    if (options_.dataDir) services.dataDir = *options_.dataDir;
    // A settings file named on the command line must exist; the data directory's is optional.
    // Read over the game's own settings (its keys and store page, from the assets); a replay
    // brings the settings it was recorded with.
    const Settings game = GameSettings();
    if (options_.settings)
        services.settings = *options_.settings;
    else if (options_.settingsFile)
        services.settings = Settings::Load(*options_.settingsFile, true, game);
    else if (options_.dataDir)
        services.settings = Settings::Load(Settings::DefaultPath(*options_.dataDir), false, game);
    else
        services.settings = game;
    if (options_.clockStart) {
        const Engine* engine = engine_.get();
        const ConfigInfo::Clock::time_point start = *options_.clockStart;
        services.clock = [engine, start] {
            return start + std::chrono::duration_cast<ConfigInfo::Clock::duration>(
                               std::chrono::duration<double>(engine->time().unscaledTime));
        };
    }
    services.readRemoteConfig = options_.readRemoteConfig;
    services_ = &engine_->AddModule<Services>(*engine_, std::move(services));
    if (!options_.openLinks)
        services_->platform().SetLauncher([](const std::vector<std::string>& argv) {
            Log::Info("OpenURL (not opened here): {}", argv.size() > 1 ? argv[1] : "");
            return true;
        });
    if (options_.walkableTiles)
        engine_->ModuleOrCreate<NavigationWorld>().SetTileStore(options_.walkableTiles,
                                                                options_.walkableTilesUse);
    RegisterGameScenes(*engine_);
}

Game::~Game() {
    // The key store belongs to the engine, so it is written out before `reset` destroys both.
    Flush();
    // The scenes go while the log still has its file.
    engine_.reset();
    // -1 means that no sink was installed, as when there is no data directory.
    if (logSink_ >= 0) Log::RemoveSink(logSink_);
}

bool Game::Start(const std::string& scene) {
    if (!engine_->scenes().Has(scene)) {
        Log::Error("no scene named '{}' to start from", scene);
        return false;
    }
    engine_->scenes().LoadNow(scene);
    return true;
}

void Game::Flush() {
    if (engine_) engine_->prefs().Flush();
}

void Game::SetApplicationPaused(bool paused) {
    engine_->SetApplicationPaused(paused);
    if (paused) Flush();
}

}  // namespace gw
