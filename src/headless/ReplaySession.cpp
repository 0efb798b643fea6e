/*
 * Takes a running game down into a replay writer and sets a game up again from what was taken
 * down. CaptureStart reads the state before the first frame, and SessionRecorder then appends
 * input, outside answers and frame lengths. For a replay, ReplayGameOptions builds the options and
 * ApplyReplayStart fills the game made from them, before it starts. OutsideAnswers sits in the
 * game's read hook both ways: it records what it reads from the file, or hands back queued answers
 * without touching the file. NewSessionFile picks a file name and prunes old recordings.
 */
#include "headless/ReplaySession.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/services/Services.h"

namespace gw::play {

FileText OutsideAnswers::ReadRemoteConfig(const std::filesystem::path& file) {
    if (replaying_) {
        if (queued_.empty()) {
            // An unexpected read is counted and answered with a problem text; falling back to the
            // file would let today's disk into the replay.
            ++missed_;
            FileText none;
            none.problem = "not in the recording";
            return none;
        }
        FileText answer = std::move(queued_.front());
        queued_.pop_front();
        return answer;
    }
    FileText read = ReadWholeFile(file);
    // Written during the read, so the answer lands before the Frame record that closes the current
    // frame.
    if (recorder_) recorder_->Write(ReplayRecord::RemoteDocument(read));
    return read;
}

void HookOutside(GameOptions& options, std::chrono::system_clock::time_point clockStart,
                 const std::shared_ptr<OutsideAnswers>& answers) {
    options.clockStart = clockStart;
    // The lambda holds its own shared_ptr, so the answers live as long as the hook does.
    options.readRemoteConfig = [answers](const std::filesystem::path& file) {
        return answers->ReadRemoteConfig(file);
    };
}

ReplayStart CaptureStart(Game& game, const std::string& startScene,
                         std::chrono::system_clock::time_point clockStart, int reachability) {
    ReplayStart s;
    s.seed = game.options().seed;
    s.startScene = startScene;
    const Settings& settings = game.services().settings();
    s.settingsJson = settings.ToJson().dump();
    s.settingsBaseDir = settings.baseDir.string();
    // Only the in-memory kinds can list their values; with another store or preferences class the
    // field stays empty.
    if (const auto* store = dynamic_cast<const MemoryKeyStore*>(&game.engine().prefs()))
        s.store = store->All();
    if (const auto* prefs = dynamic_cast<const OfflineNativePrefs*>(&game.services().nativePrefs()))
        s.nativePrefs = prefs->values();
    const Platform& platform = game.services().platform();
    s.systemLanguage = static_cast<int>(platform.systemLanguage());
    s.runtimePlatform = static_cast<int>(platform.platform());
    s.reachability = reachability;
    s.clockStartMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(clockStart.time_since_epoch())
            .count();
    return s;
}

GameOptions ReplayGameOptions(const ReplayStart& start,
                              const std::shared_ptr<OutsideAnswers>& answers) {
    GameOptions o;
    o.seed = start.seed;
    Settings settings = Settings::FromText(start.settingsJson, "(the recording's settings)");
    settings.baseDir = start.settingsBaseDir;
    o.settings = std::move(settings);
    o.walkableTiles = NavTileStore::Load(NavTileStore::DefaultFile(), NavMeshBuildSettings{});
    // Switched before the hook is installed, so no read through it can reach the file.
    answers->BeginReplay();
    HookOutside(o,
                std::chrono::system_clock::time_point(
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::microseconds(start.clockStartMicros))),
                answers);
    return o;
}

void ApplyReplayStart(Game& game, const ReplayStart& start) {
    KeyStore& store = game.engine().prefs();
    // Emptied first, or keys missing from the recording would survive into the replay.
    store.DeleteAll();
    for (const auto& [key, value] : start.store) {
        if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    // The recorded session started from a store just read, with nothing to write.
    store.Flush();
    NativePrefs& prefs = game.services().nativePrefs();
    for (const auto& [key, value] : start.nativePrefs) {
        if (const std::string* t = std::get_if<std::string>(&value))
            prefs.SetString(key, *t);
        else
            prefs.SetInt(key, std::get<int>(value));
    }
    Platform& platform = game.services().platform();
    platform.SetSystemLanguage(static_cast<SystemLanguage>(start.systemLanguage));
    platform.SetPlatform(static_cast<RuntimePlatform>(start.runtimePlatform));
    // With -1 the settings fix the answer, so the platform is left alone.
    if (start.reachability >= 0)
        platform.SetReachability(static_cast<NetworkReachability>(start.reachability));
}

SessionRecorder::SessionRecorder(Game& game, const ReplayStart& start,
                                 const std::filesystem::path& file)
    : game_(game), writer_(start, file) {}

// Does not call Finish; the owner does that while the game still exists, since the final hash is
// computed from it.
SessionRecorder::~SessionRecorder() = default;

void SessionRecorder::FrameDone(std::uint32_t micros) {
    writer_.Write(ReplayRecord::Frame(micros));
    ++frames_;
    const double before = seconds_;
    seconds_ += static_cast<double>(FrameSeconds(micros));
    // Fires when the total crosses a whole second: at 16667 microseconds a frame, 59 frames give
    // 0.983 s and the 60th gives 1.00002 s, so the checkpoint follows frame 60. One long frame
    // spanning several seconds adds a single checkpoint.
    if (std::floor(seconds_) > std::floor(before)) writer_.Checkpoint(frames_, HashState(game_));
}

void SessionRecorder::Finish() {
    if (writer_.finished()) return;
    const StateHash hash = HashState(game_);
    writer_.Finish(frames_, hash);
    if (!writer_.file().empty() && !writer_.fileFailed())
        Log::Info("Recording: {} frames ({:.1f} s) written to {}, final state {}", frames_,
                  seconds_, writer_.file().string(), hash.ToString());
}

std::vector<std::uint8_t> SessionRecorder::Snapshot() {
    return writer_.Snapshot(frames_, HashState(game_));
}

std::filesystem::path NewSessionFile(const std::filesystem::path& dir, int keep) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // UTC keeps the stamps from jumping back when local time changes, which the pruning by name
    // relies on.
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path file = dir / fmt::format("session-{}.gwreplay", stamp);
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = dir / fmt::format("session-{}-{}.gwreplay", stamp, n);
    // The names sort by their time: the oldest go first.
    std::vector<std::filesystem::path> old;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.starts_with("session-") &&
            e.path().extension() == ".gwreplay")
            old.push_back(e.path());
    }
    std::sort(old.begin(), old.end());
    // Leaves a place for the new file, which does not exist yet: keep 5 leaves 4 old ones, and
    // keep 0 or less counts as 1.
    const std::size_t room = static_cast<std::size_t>(std::max(keep, 1) - 1);
    while (old.size() > room) {
        std::filesystem::remove(old.front(), ec);
        // Dropped from the list even if the removal failed, so the loop always ends.
        old.erase(old.begin());
    }
    return file;
}

}  // namespace gw::play
