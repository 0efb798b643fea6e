// A process killed while it flushes the key store, at hundreds of moments: in a forked child that
// rewrites the whole store again and again, alternating between two complete sets of values, and
// is killed with SIGKILL after a seeded delay or at a chosen step of a flush. After every kill a
// fresh store on the directory must read exactly one complete set: the one the directory held
// before the child started, or one the child wrote. Never a mixture of the two, never a value of
// neither, never a file set aside as damaged.
//
// The child is single-threaded and leaves only through SIGKILL or _exit, so it is safe under the
// sanitizers. The scratch directory is on tmpfs when the machine has one: a SIGKILL tests the
// kernel's view of the files, which is the same on every file system, and tmpfs syncs for free.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/persistence/FileKeyStore.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using Values = MemoryKeyStore::Values;
using Clock = std::chrono::steady_clock;

// ---- The value sets ------------------------------------------------------------------------

// Text of `bytes` bytes or a little more, mixing what a JSON writer must escape with multi-byte
// UTF-8, so that a cut anywhere lands in the middle of something.
std::string LongText(std::uint32_t seed, std::size_t bytes) {
    static constexpr std::array<const char*, 12> kPieces = {
        "lantern ", "\"quoted\" ", "back\\slash ", "line\n",      "tab\t", "Привет ",
        "世界 ",    "🕯️ ",    "\x01",         "{\"a\": 1} ", ", ",    "é"};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < bytes) s += kPieces[rng() % kPieces.size()];
    return s;
}

// Set 0 and 1 are the two the child alternates between ("old" and "new"), set 2 the one a
// directory may hold before the child starts ("first"). The sets share their keys and differ in
// every value, so a file holding some keys of one set and some of another is caught; each also
// has a key of its own, so a key the other set deleted cannot linger.
Values MakeSet(int which) {
    constexpr std::array kInts = {0, 1, -1, INT_MAX, INT_MIN, 42, 1000000, -7};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::array kFloats = {0.0f,
                                -0.0f,
                                0.5f,
                                1.0f / 3.0f,
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::max(),
                                kInf,
                                -kInf,
                                std::numeric_limits<float>::quiet_NaN(),
                                -123.456f};
    const std::array<std::string, 7> kTexts = {
        "", "English", "3,0,3,", "a \"quote\" and a \\", "two\nlines", "Русский 中文 ✓", "{}"};
    Values v;
    const auto pick = [which](auto& list, int i) {
        return list[static_cast<std::size_t>(i + which) % list.size()];
    };
    // Adjacent entries of each list differ, so set 0, 1 and 2 differ in every key.
    for (int i = 0; i < 24; ++i) {
        const std::string n = std::to_string(i);
        v.emplace("int." + n, pick(kInts, i));
        v.emplace("float." + n, pick(kFloats, i));
        v.emplace("text." + n, pick(kTexts, i) + "#" + std::to_string(which));
    }
    v.emplace("PointSave", 3 + which);
    v.emplace("Language", std::string(which == 1 ? "Russian" : "English") + std::to_string(which));
    v.emplace("text.long.a", LongText(11 + static_cast<std::uint32_t>(which), 3 * 1024));
    v.emplace("text.long.b", LongText(23 + static_cast<std::uint32_t>(which), 10 * 1024));
    v.emplace("only." + std::to_string(which), which);
    return v;
}

bool SameValue(const MemoryKeyStore::Value& a, const MemoryKeyStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        if (std::isnan(*fa) || std::isnan(fb)) return std::isnan(*fa) && std::isnan(fb);
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

bool SameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameValue(ia->second, ib->second)) return false;
    return true;
}

// For a failure report: how many of `got`'s keys agree with each candidate.
std::string Explain(const Values& got, const std::vector<std::pair<const char*, Values>>& sets) {
    std::string out = std::to_string(got.size()) + " keys;";
    for (const auto& [name, set] : sets) {
        int agree = 0;
        for (const auto& [key, value] : got)
            if (const auto it = set.find(key); it != set.end() && SameValue(it->second, value))
                ++agree;
        out += " " + std::to_string(agree) + " as in " + name + ";";
    }
    return out;
}

// ---- The child -----------------------------------------------------------------------------

// Where a child kills itself: at the start of its Nth flush, half-way through writing the
// temporary file, with the temporary file complete but not renamed, or just after the rename.
enum class Step { None, BeforeWrite, MidWrite, BeforeRename, AfterRename };

const char* ToString(Step s) {
    switch (s) {
        case Step::None:
            return "a timed kill";
        case Step::BeforeWrite:
            return "before the write";
        case Step::MidWrite:
            return "half-way through the write";
        case Step::BeforeRename:
            return "before the rename";
        case Step::AfterRename:
            return "after the rename";
    }
    return "?";
}

class KilledStore : public FileKeyStore {
  public:
    KilledStore(fs::path dir, Step step, int onFlush)
        : FileKeyStore(std::move(dir)), step_(step), onFlush_(onFlush) {}

  protected:
    bool WriteTemp(const fs::path& temp, std::string_view contents) override {
        ++flushes_;
        if (Here(Step::BeforeWrite)) Die();
        if (Here(Step::MidWrite)) {
            FileKeyStore::WriteTemp(temp, contents.substr(0, contents.size() / 2));
            Die();
        }
        return FileKeyStore::WriteTemp(temp, contents);
    }
    bool CommitTemp(const fs::path& temp, const fs::path& target) override {
        if (Here(Step::BeforeRename)) Die();
        const bool ok = FileKeyStore::CommitTemp(temp, target);
        if (Here(Step::AfterRename)) Die();
        return ok;
    }

  private:
    bool Here(Step s) const { return step_ == s && flushes_ == onFlush_; }
    [[noreturn]] static void Die() {
        ::kill(::getpid(), SIGKILL);
        ::_exit(90);  // not reached
    }

    Step step_;
    int onFlush_;
    int flushes_ = 0;
};

constexpr int kFlushFailed = 91;
constexpr int kThrew = 92;

void Write(KeyStore& store, const Values& values) {
    store.DeleteAll();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

// The child's whole life: open the store, say so through `ready`, then write set `first`, the
// other set, `first` again... and flush after each, until killed; or, with `flushes` above 0,
// until that many are done, when it sends the microseconds they took through `ready` and exits.
[[noreturn]] void FlushForever(const fs::path& dir, int ready, Step step, int onFlush,
                               const std::array<Values, 2>& sets, int first, int flushes = 0) {
    try {
        KilledStore store(dir, step, onFlush);
        const char byte = 'r';
        if (::write(ready, &byte, 1) != 1) ::_exit(kThrew);
        const auto start = Clock::now();
        for (int i = first; flushes == 0 || i < first + flushes; ++i) {
            Write(store, sets[static_cast<std::size_t>(i % 2)]);
            if (!store.Flush()) ::_exit(kFlushFailed);
        }
        const std::int64_t took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        if (::write(ready, &took, sizeof took) != sizeof took) ::_exit(kThrew);
        ::_exit(0);
    } catch (...) {
        ::_exit(kThrew);
    }
}

// ---- The parent ----------------------------------------------------------------------------

struct Round {
    enum class Dir { FreshEmpty, FreshWithFirstSet, AsLeft } dir;
    int first = 0;                       // the set the child writes first
    bool waitForReady = true;            // the delay counts from the child's "ready"
    std::chrono::microseconds delay{0};  // for a timed kill
    Step step = Step::None;              // for a kill at a chosen step
    int onFlush = 0;                     // ...of this flush (1 = the child's first)
};

// GW_KILL_TEST_DIR picks another place, to run the kills on a disk-backed file system.
fs::path ScratchRoot() {
    if (const char* dir = std::getenv("GW_KILL_TEST_DIR"); dir && *dir) return dir;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// Sleeps rather than spins: a spinning parent can hold the core that the new child is waiting
// for, and the kills would all land before the child got going. The timer slack (50 us by
// default) is lowered meanwhile, so the moments stay apart.
class PreciseSleep {
  public:
    PreciseSleep() : slack_(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
        ::prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
    }
    ~PreciseSleep() {
        if (slack_ > 0) ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack_), 0, 0, 0);
    }
    PreciseSleep(const PreciseSleep&) = delete;
    PreciseSleep& operator=(const PreciseSleep&) = delete;

    static void For(std::chrono::microseconds d) {
        if (d.count() <= 0) return;
        timespec ts{static_cast<time_t>(d.count() / 1000000),
                    static_cast<long>(d.count() % 1000000) * 1000};
        while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }

  private:
    int slack_;
};

// How long a freshly forked child takes for its first `flushes` flushes once it is ready: the
// span to spread the kills over. Its first flush is the slowest, as the child's copy of the
// process is still being made page by page.
std::chrono::microseconds MeasureChild(const fs::path& root, const std::array<Values, 2>& sets,
                                       int flushes) {
    const test::TempDir dir(root);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        FlushForever(dir.path(), pipeFds[1], Step::None, 0, sets, 0, flushes);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    std::int64_t took = 0;
    EXPECT_EQ(::read(pipeFds[0], &byte, 1), 1);
    EXPECT_EQ(::read(pipeFds[0], &took, sizeof took), static_cast<ssize_t>(sizeof took));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return std::chrono::microseconds(took);
}

TEST(KeyStoreKillTest, AKilledFlushLeavesOneCompleteSetOfValues) {
    const std::array<Values, 2> sets = {MakeSet(0), MakeSet(1)};
    const Values first = MakeSet(2);
    const fs::path root = ScratchRoot();
    constexpr int kSpreadFlushes = 4;
    const auto span = MeasureChild(root, sets, kSpreadFlushes);
    std::cout << "[          ] a new child's first " << kSpreadFlushes << " flushes of "
              << FileKeyStore::SerializeDocument(sets[0]).size() << " bytes in " << root << ": "
              << span.count() << " us\n";

    // Timed kills: seeded delays over a child's first four flushes after it is ready, each
    // directory kind in turn; a few timed from the fork, so some land while the child is still
    // loading.
    std::vector<Round> rounds;
    std::mt19937 rng(20240917);
    const auto spread = std::max<std::int64_t>(span.count(), 400);
    std::uniform_int_distribution<std::int64_t> delay(0, spread);
    for (int i = 0; i < 200; ++i)
        rounds.push_back({.dir = static_cast<Round::Dir>(i % 3),
                          .first = (i / 3) % 2,
                          .delay = std::chrono::microseconds(delay(rng))});
    for (int i = 0; i < 16; ++i)
        rounds.push_back({.dir = Round::Dir::FreshWithFirstSet,
                          .first = i % 2,
                          .waitForReady = false,
                          .delay = std::chrono::microseconds(i * 150)});
    // Kills at each step of the first three flushes, where the outcome is known exactly.
    for (const Step step :
         {Step::BeforeWrite, Step::MidWrite, Step::BeforeRename, Step::AfterRename})
        for (int n = 1; n <= 3; ++n)
            for (const Round::Dir dir : {Round::Dir::FreshEmpty, Round::Dir::FreshWithFirstSet})
                rounds.push_back({.dir = dir, .first = n % 2, .step = step, .onFlush = n});

    std::unique_ptr<test::TempDir> dir;
    Values before;  // what the directory held when the child started
    int asBefore = 0, asWritten = 0, tempLeft = 0;
    std::array<int, 2> timedOutcomes{};
    const PreciseSleep sleeping;
    const auto started = Clock::now();
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const Round& round = rounds[r];
        SCOPED_TRACE("round " + std::to_string(r) + ", " + ToString(round.step) +
                     (round.step == Step::None
                          ? " after " + std::to_string(round.delay.count()) + " us"
                          : " in flush " + std::to_string(round.onFlush)));
        if (round.dir != Round::Dir::AsLeft || !dir) {
            dir = std::make_unique<test::TempDir>(root);
            before.clear();
            if (round.dir == Round::Dir::FreshWithFirstSet) {
                FileKeyStore seed(dir->path());
                Write(seed, first);
                ASSERT_TRUE(seed.Flush());
                before = first;
            }
        }

        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            FlushForever(dir->path(), pipeFds[1], round.step, round.onFlush, sets, round.first);
        }
        ::close(pipeFds[1]);
        if (round.step == Step::None) {
            if (round.waitForReady) {
                char byte = 0;
                EXPECT_EQ(::read(pipeFds[0], &byte, 1), 1) << "the child died before it was ready";
            }
            PreciseSleep::For(round.delay);
            ::kill(pid, SIGKILL);
        }
        // A child that should kill itself and does not is stopped after a while.
        int status = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        pid_t waited = 0;
        while ((waited = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (waited == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child never reached its kill point";
        }
        // Open until now: a child writing "ready" to a closed pipe would die of SIGPIPE.
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended otherwise: status " << status << " (exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

        for (const auto& e : fs::directory_iterator(dir->path()))
            if (e.path().filename().string().starts_with("prefs.json.tmp")) {
                ++tempLeft;
                break;
            }
        LogCapture log;
        const FileKeyStore reopened(dir->path());
        const Values& got = reopened.All();
        EXPECT_FALSE(log.Contains("damaged")) << log.Lines().front();
        for (const auto& e : fs::directory_iterator(dir->path()))
            ASSERT_FALSE(e.path().filename().string().starts_with("prefs.json.damaged"))
                << e.path();

        if (round.step == Step::None) {
            const bool isBefore = SameValues(got, before);
            const bool isOld = SameValues(got, sets[0]);
            const bool isNew = SameValues(got, sets[1]);
            ASSERT_TRUE(isBefore || isOld || isNew)
                << "a state that is none of the sets: "
                << Explain(got, {{"the state before", before}, {"old", sets[0]}, {"new", sets[1]}});
            if (isBefore) ++asBefore;
            if (!isBefore) {
                ++asWritten;
                ++timedOutcomes[isOld ? 0 : 1];
            }
        } else {
            // The Nth flush writes set (first + N - 1); the one before it left the previous set.
            const int n = round.onFlush;
            const bool renamed = round.step == Step::AfterRename;
            const int done = renamed ? n : n - 1;  // flushes whose rename happened
            const Values& expected =
                done == 0 ? before : sets[static_cast<std::size_t>((round.first + done - 1) % 2)];
            ASSERT_TRUE(SameValues(got, expected))
                << "expected " << (done == 0 ? "the state before" : "the set of flush ")
                << (done == 0 ? "" : std::to_string(done)) << ": "
                << Explain(got, {{"the state before", before}, {"old", sets[0]}, {"new", sets[1]}});
        }
        before = got;
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::cout << "[          ] " << rounds.size() << " kills in " << took.count()
              << " ms: " << asBefore << " timed kills found the state before, " << asWritten
              << " a set the child wrote (" << timedOutcomes[0] << " old, " << timedOutcomes[1]
              << " new); a temporary file was left " << tempLeft << " times\n";
    // A spread of delays that never landed after a flush would test nothing.
    EXPECT_GT(timedOutcomes[0], 0);
    EXPECT_GT(timedOutcomes[1], 0);
}

}  // namespace
}  // namespace gw
