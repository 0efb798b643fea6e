/*
 * Checks the offline analytics log both as a list in memory and as a JSON Lines file on disk.
 * Events pass name checks and the collection switch before they are kept, and a file that cannot
 * be opened costs only the disk copy. The file tests work in a directory of their own under the
 * system temp path and remove it at the end. Warnings are observed through LogCapture, which
 * therefore has to exist before the calls that cause them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/offline/OfflineAnalytics.h"

using namespace gw;

namespace {
// Returns a path that does not exist yet: leftovers are removed and nothing is created, so a test
// that needs the directory must make it. The process id keeps test processes running at the same
// time apart.
std::filesystem::path TempDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() /
             (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    return d;
}
}  // namespace

TEST(OfflineAnalytics, AppendsOneJsonLinePerEventWithOrderedParameters) {
    const auto dir = TempDir("gw-analytics");
    ServiceScheduler clock;
    {
        // The fixed time source makes whole lines comparable. The logger is destroyed at the end
        // of this block, before the file is read, so the result does not depend on when lines are
        // flushed.
        OfflineAnalytics a(clock, dir, {}, [] { return std::string("2026-01-02T03:04:05.006Z"); });
        a.LogEvent("PlayGame_1_0");
        // The parameters are deliberately not in alphabetical order: "value" before "count" in the
        // expected line shows that the given order is kept. The integer must come out as 3, not
        // 3.0.
        a.LogEvent(
            "ad_impression",
            {{"ad_platform", std::string("house")}, {"value", 0.25}, {"count", std::int64_t{3}}});
        EXPECT_EQ(a.names(), (std::vector<std::string>{"PlayGame_1_0", "ad_impression"}));
    }
    std::ifstream in(dir / "analytics.jsonl");
    std::string l1, l2, l3;
    ASSERT_TRUE(std::getline(in, l1));
    ASSERT_TRUE(std::getline(in, l2));
    // A failed third read proves that there is exactly one line per event.
    EXPECT_FALSE(std::getline(in, l3));
    EXPECT_EQ(l1, R"({"name":"PlayGame_1_0","time":"2026-01-02T03:04:05.006Z"})");
    EXPECT_EQ(l2, R"({"name":"ad_impression","params":{"ad_platform":"house","value":0.25,)"
                  R"("count":3},"time":"2026-01-02T03:04:05.006Z"})");
    std::filesystem::remove_all(dir);
}

TEST(OfflineAnalytics, RefusesMalformedNamesAndHonoursTheCollectionSwitch) {
    ServiceScheduler clock;
    OfflineAnalytics a(clock, {});
    LogCapture log;
    a.LogEvent("");
    a.LogEvent("9lives");
    // The line break and quotes would split or distort a JSON line if the name were written
    // unchecked.
    a.LogEvent("bad name\n{\"inject\":1}");
    // The event name is fine here; one bad parameter name is enough to refuse the whole event.
    a.LogEvent("ok", {{"bad-param", std::int64_t{1}}});
    EXPECT_TRUE(a.events().empty());
    EXPECT_TRUE(log.Contains("not valid"));
    a.SetAnalyticsCollectionEnabled(false);
    a.LogEvent("WinGame_1");
    EXPECT_TRUE(a.events().empty());
    // Only WinGame_1 counts as dropped. The four refused events came while collection was on and
    // are not part of this number.
    EXPECT_EQ(a.droppedWhileDisabled(), 1);
    a.SetAnalyticsCollectionEnabled(true);
    // At 45 characters this name exceeds the limit of 40, which earns a warning but no refusal.
    a.LogEvent("CLICK_BUTTON_REWARD_POPUP_WHAT_IS_YOURKEYCARD");  // long, kept, reported
    EXPECT_EQ(a.Count("CLICK_BUTTON_REWARD_POPUP_WHAT_IS_YOURKEYCARD"), 1);
    EXPECT_TRUE(log.Contains("longer than 40"));
}

TEST(OfflineAnalytics, DependencyCheckAnswersLater) {
    ServiceScheduler clock;
    OfflineAnalytics a(
        clock, {}, AnalyticsBehaviour{.dependencyStatus = DependencyStatus::UnavailableMissing});
    std::optional<DependencyStatus> got;
    a.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    EXPECT_FALSE(got);
    clock.RunUntilIdle();
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
}

TEST(OfflineAnalytics, UnwritableDirectoryKeepsEventsInMemory) {
    const auto dir = TempDir("gw-analytics-file");
    std::filesystem::create_directories(dir.parent_path());
    // An ordinary file now occupies the directory's path, so the directory cannot be created. The
    // temporary stream closes at the end of the statement.
    std::ofstream(dir) << "a file where the directory should be";
    ServiceScheduler clock;
    LogCapture log;
    OfflineAnalytics a(clock, dir);
    a.LogEvent("WinGame_2");
    a.LogEvent("WinGame_3");
    EXPECT_EQ(a.events().size(), 2u);
    EXPECT_TRUE(log.Contains("cannot open"));
    std::filesystem::remove_all(dir);
}

// The events file is the player's: 0600, never written through a link planted at its name, and
// its descriptor not handed to a launched process (the URL opener).
TEST(OfflineAnalytics, TheFileIsPrivateNotFollowedThroughALinkAndNotInherited) {
    const auto dir = TempDir("gw-analytics-private");
    std::filesystem::create_directories(dir);
    ServiceScheduler clock;
    {
        OfflineAnalytics a(clock, dir);
        a.LogEvent("PlayGame_1_0");
        const auto file = dir / OfflineAnalytics::kFileName;
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
        bool found = false;
        // Linux lists a process's open descriptors here as links to their files. The error code
        // overload keeps an entry that cannot be read from throwing; it simply does not match.
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            if (std::filesystem::read_symlink(e.path(), ec) != file) continue;
            found = true;
            const int fd = std::stoi(e.path().filename().string());
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        }
        // Without this check the loop would also pass if no descriptor matched and the
        // close-on-exec flag had never been looked at.
        EXPECT_TRUE(found) << "the events file is kept open";
    }
    // The real file has to go first, because the link is created under the same name.
    std::filesystem::remove(dir / OfflineAnalytics::kFileName);
    const auto victim = dir / "victim";
    std::ofstream(victim) << "someone else's\n";
    std::filesystem::create_symlink(victim, dir / OfflineAnalytics::kFileName);
    {
        LogCapture log;
        OfflineAnalytics a(clock, dir);
        a.LogEvent("PlayGame_1_0");
        EXPECT_EQ(a.Count("PlayGame_1_0"), 1);
        EXPECT_TRUE(log.Contains("is a link, which is not followed"));
    }
    std::ifstream in(victim);
    std::string first, second;
    // The target must still hold its single original line: neither emptied by opening nor extended
    // by the event.
    EXPECT_TRUE(std::getline(in, first));
    EXPECT_EQ(first, "someone else's");
    EXPECT_FALSE(std::getline(in, second));
    std::filesystem::remove_all(dir);
}
