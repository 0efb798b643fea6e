// The real game killed while it plays: `gloamwick --headless --data-dir DIR --play` of a playtest
// that writes the store as it goes (chapter one from a new game: the boot, every reward popup
// and the end of the run each write it), killed with SIGKILL at 200 random moments of its run,
// each time on a fresh data directory. After each kill:
//
//   - the store file is missing (the kill came before the first write) or holds, byte for byte,
//     one of the documents an uninterrupted run of the same playtest writes (the old values or
//     the new ones of some write), never a mixture of two or a part of one;
//   - the next start of the game on that directory reaches the menu and sets nothing aside as
//     damaged.
//
// The documents an uninterrupted run writes come from the same playtest played in this process
// with the same seed, its store recording its file after every write: the game is
// deterministic, and the binary's own uninterrupted run must end in the same document. Only the
// game binary's behaviour is tested: how the store writes its file is its own business.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/navigation/NavTileStore.h"
#include "engine/persistence/FileKeyStore.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"

extern char** environ;

namespace gw::play {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kGame = GW_GAME_BINARY;
constexpr const char* kPlaytest = GW_SOURCE_DIR "/tests/playtests/chapter1-main.play";
constexpr const char* kStoreFile = "prefs.json";
constexpr int kKills = 200;

std::optional<std::string> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// GW_KILL_TEST_DIR picks another place, to run the kills on a disk-backed file system.
fs::path ScratchRoot() {
    if (const char* dir = std::getenv("GW_KILL_TEST_DIR"); dir && *dir) return dir;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// A fresh directory of the player's own (mode 0700, as mkdtemp makes it), removed at the end.
class Scratch {
  public:
    explicit Scratch(const fs::path& root) {
        std::string pattern = (root / "gw-kill-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// ---- The documents of an uninterrupted run ---------------------------------------------------

class RecordingStore : public FileKeyStore {
  public:
    RecordingStore(const fs::path& dir, std::vector<std::string>& documents)
        : FileKeyStore(dir), file_(dir / kStoreFile), documents_(documents) {}

    bool Flush() override {
        const bool ok = FileKeyStore::Flush();
        if (const std::optional<std::string> now = ReadBytes(file_);
            ok && now && (documents_.empty() || documents_.back() != *now))
            documents_.push_back(*now);
        return ok;
    }

  private:
    fs::path file_;
    std::vector<std::string>& documents_;
};

// The playtest played in this process as the binary plays it (the same seed, frame time and
// baked walkable mesh), recording every document its store writes, in order.
std::vector<std::string> DocumentsOfARun(const fs::path& root, const std::string& text) {
    std::vector<std::string> documents;
    const Scratch dir(root);
    EXPECT_TRUE(dir.ok());
    RunOptions run;
    run.dataDir = dir.path();
    run.walkableTiles = NavTileStore::Load(NavTileStore::DefaultFile(), NavMeshBuildSettings{});
    std::ostringstream out;
    const ParseResult parsed = ParseScript(text, kPlaytest);
    EXPECT_TRUE(parsed.ok());
    {
        ScriptRunner runner(run, out);
        runner.onFreshGame = [&](Game& game) {
            game.engine().SetPrefs(std::make_unique<RecordingStore>(dir.path(), documents));
        };
        EXPECT_TRUE(runner.Play(parsed.script)) << out.str();
    }
    return documents;
}

// ---- The game binary -------------------------------------------------------------------------

// Starts the game headless on `dir` playing `script`, its output thrown away.
pid_t StartGame(const fs::path& dir, const std::string& script) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {kGame,        "--headless", "--data-dir",
                                     dir.string(), "--play",     script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, kGame, &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void SleepFor(std::chrono::microseconds d) {
    if (d.count() <= 0) return;
    timespec ts{static_cast<time_t>(d.count() / 1000000),
                static_cast<long>(d.count() % 1000000) * 1000};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// What a round saw, for the report.
struct Round {
    std::chrono::microseconds delay{0};
    bool killed = false;  // the game was still running at the kill
    int document = -1;    // which document the store held (-1: no store file)
    int leftovers = 0;    // other files than the game's own, such as a temporary store file
    std::string failure;  // empty: the round passed
};

// The files a data directory holds by the game's own doing.
bool GamesOwnFile(const std::string& name) {
    return name == kStoreFile || name == "gloamwick.log" || name == "analytics.jsonl" ||
           name == "native_prefs.json" || name == "settings.json" || name == "remote_config.json";
}

TEST(GameKillTest, AKilledGameLeavesAWholeStoreAndStartsAgain) {
    const fs::path root = ScratchRoot();
    const std::optional<std::string> text = ReadBytes(kPlaytest);
    ASSERT_TRUE(text) << kPlaytest;
    const std::vector<std::string> documents = DocumentsOfARun(root, *text);
    ASSERT_GE(documents.size(), 3u) << "the playtest should write the store several times";

    // The script of the next start: the menu must come.
    const Scratch scripts(root);
    ASSERT_TRUE(scripts.ok());
    const std::string menu = (scripts.path() / "menu.play").string();
    {
        std::ofstream out(menu);
        out << "ads appopen none\nstart\nuntil scene == MenuGame within 15\n";
    }

    // The binary's uninterrupted run: it ends in the last document, and its length is the span
    // the kills are spread over.
    std::chrono::microseconds span{0};
    {
        const Scratch dir(root);
        ASSERT_TRUE(dir.ok());
        const auto start = Clock::now();
        const pid_t pid = StartGame(dir.path(), kPlaytest);
        ASSERT_GT(pid, 0) << "cannot start " << kGame;
        const int status = Wait(pid);
        span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << kGame << " --play " << kPlaytest << " failed: status " << status;
        ASSERT_EQ(ReadBytes(dir.path() / kStoreFile), documents.back())
            << "the binary's run wrote another store than the same playtest in this process";
    }
    std::cout << "[          ] the playtest writes " << documents.size()
              << " documents; an uninterrupted run of the game takes " << span.count() / 1000
              << " ms in " << root << "\n";

    // The kills: seeded moments over the run's span and a little past it, spread over a few
    // workers, each round on a fresh directory.
    std::vector<Round> rounds(kKills);
    std::mt19937_64 rng(20270103);
    std::uniform_int_distribution<std::int64_t> delay(0, span.count() * 21 / 20);
    for (Round& r : rounds) r.delay = std::chrono::microseconds(delay(rng));
    std::atomic<int> next{0};
    const auto worker = [&] {
        for (int i; (i = next++) < kKills;) {
            Round& r = rounds[static_cast<std::size_t>(i)];
            const Scratch dir(root);
            if (!dir.ok()) {
                r.failure = "cannot make a scratch directory";
                continue;
            }
            const pid_t pid = StartGame(dir.path(), kPlaytest);
            if (pid <= 0) {
                r.failure = "cannot start the game";
                continue;
            }
            SleepFor(r.delay);
            r.killed = ::kill(pid, SIGKILL) == 0;
            const int status = Wait(pid);
            r.killed = r.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!r.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                r.failure = "the game failed before the kill: status " + std::to_string(status);
                continue;
            }
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir.path(), ec))
                if (!GamesOwnFile(e.path().filename().string())) ++r.leftovers;
            if (const std::optional<std::string> store = ReadBytes(dir.path() / kStoreFile)) {
                const auto it = std::find(documents.begin(), documents.end(), *store);
                if (it == documents.end()) {
                    r.failure = "the store holds " + std::to_string(store->size()) +
                                " bytes that are none of the documents the game writes";
                    continue;
                }
                r.document = static_cast<int>(it - documents.begin());
            }
            // The next start reaches the menu and keeps the store.
            const pid_t restart = StartGame(dir.path(), menu);
            if (restart <= 0) {
                r.failure = "cannot start the game again";
                continue;
            }
            const int again = Wait(restart);
            if (!(WIFEXITED(again) && WEXITSTATUS(again) == 0)) {
                r.failure =
                    "the next start did not reach the menu: status " + std::to_string(again);
                continue;
            }
            for (const auto& e : fs::directory_iterator(dir.path(), ec))
                if (e.path().filename().string().find("damaged") != std::string::npos)
                    r.failure = "the next start set " + e.path().filename().string() + " aside";
            const std::optional<std::string> log = ReadBytes(dir.path() / "gloamwick.log");
            if (log && log->find("damaged") != std::string::npos)
                r.failure = "the next start found the store damaged";
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 6u);
    const auto started = Clock::now();
    {
        std::vector<std::jthread> pool;
        for (unsigned w = 0; w < workers; ++w) pool.emplace_back(worker);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);

    std::map<int, int> held;  // document (-1: none) -> rounds
    int killed = 0, leftovers = 0;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const Round& r = rounds[i];
        EXPECT_TRUE(r.failure.empty())
            << "kill " << i << " after " << r.delay.count() << " us: " << r.failure;
        ++held[r.document];
        killed += r.killed;
        leftovers += r.leftovers > 0;
    }
    std::string spread;
    for (const auto& [doc, n] : held)
        spread += " " + (doc < 0 ? std::string("none") : std::to_string(doc + 1)) + ":" +
                  std::to_string(n);
    std::cout << "[          ] " << kKills << " kills in " << took.count() << " ms on " << workers
              << " workers: " << killed << " while the game ran; the store held (document:kills)"
              << spread << "; another file was left " << leftovers << " times\n";
    // Kills that all landed before the first write or after the last would test nothing.
    int between = 0;
    for (const auto& [doc, n] : held)
        if (doc >= 0 && doc + 1 < static_cast<int>(documents.size())) between += n;
    EXPECT_GT(between, kKills / 10) << "too few kills landed between the first and last write";
}

}  // namespace
}  // namespace gw::play
