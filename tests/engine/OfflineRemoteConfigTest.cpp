/*
 * Exercises OfflineRemoteConfig, which reads a JSON file as though it were a remote answer:
 * FetchAsync brings the values in, and only ActivateAsync makes them visible to GetLong. Two
 * clocks are involved. The scheduler decides when tasks finish, while the fixture's own time point
 * supplies fetch times and the throttling period, and each has to be advanced separately. The
 * failure tests check the task's state, the recorded reason and the log line that names the
 * source.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/services/offline/OfflineRemoteConfig.h"

using namespace gw;
using namespace std::chrono_literals;

namespace {
struct Fixture {
    // The process id keeps parallel test processes apart. Within one process every Fixture uses
    // the same path, so two of them must not be alive together.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("gw-remote-" + std::to_string(::getpid()) + ".json");
    ServiceScheduler clock;
    // Tests move this by hand. The config reads it through a lambda holding this fixture's
    // address, so a Fixture must stay where it was built.
    OfflineRemoteConfig::Clock::time_point now{std::chrono::hours(500000)};
    OfflineRemoteConfig rc;
    explicit Fixture(
        FetchOutcome outcome = FetchOutcome::Success,
        const char* doc = R"({"Time_Show_Ads": 30, "isTimeRecallCMP": "120", "name": "x"})")
        : rc(clock, RemoteConfigBehaviour{file, outcome, 0.5f, 600}, {}, [this] { return now; }) {
        // The document is written after the config object is built, so the source has to be read
        // at fetch time. The temporary stream closes at the end of the statement, which flushes
        // the text before any fetch.
        std::ofstream(file) << doc;
    }
    ~Fixture() { std::filesystem::remove(file); }
    ServiceTask FetchAndWait() {
        ServiceTask t = rc.FetchAsync(0s);
        clock.RunUntilIdle();
        return t;
    }
};
}  // namespace

TEST(OfflineRemoteConfig, SuccessfulFetchDeliversValuesAfterActivation) {
    Fixture f;
    ServiceTask t = f.rc.FetchAsync(0s);
    EXPECT_EQ(f.rc.Info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_FALSE(t.IsCompleted());
    f.clock.RunUntilIdle();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(f.rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(f.rc.Info().fetchTime, f.now);
    EXPECT_EQ(f.rc.GetLong("Time_Show_Ads"), 0);  // fetched, not yet active
    ServiceTask a = f.rc.ActivateAsync();
    f.clock.RunUntilIdle();
    EXPECT_TRUE(a.result());
    EXPECT_EQ(f.rc.GetLong("Time_Show_Ads"), 30);
    // The document holds this number as the string "120", and GetLong converts it. A missing key
    // and text that is not a number both give 0, as the next two checks show.
    EXPECT_EQ(f.rc.GetLong("isTimeRecallCMP"), 120);
    EXPECT_EQ(f.rc.GetLong("never_delivered"), 0);
    EXPECT_EQ(f.rc.GetLong("name"), 0);
}

TEST(OfflineRemoteConfig, OutcomesSetStatusAndTask) {
    struct Case {
        FetchOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        TaskState task;
    };
    // The Pending outcome is the odd one: its task completes although the status never leaves
    // Pending. Only the throttled and failed outcomes record a specific reason; cancelled and
    // faulted ones are told apart by the task state.
    const Case cases[] = {
        {FetchOutcome::Pending, LastFetchStatus::Pending, FetchFailureReason::Invalid,
         TaskState::Completed},
        {FetchOutcome::Throttled, LastFetchStatus::Failure, FetchFailureReason::Throttled,
         TaskState::Faulted},
        {FetchOutcome::Failed, LastFetchStatus::Failure, FetchFailureReason::Error,
         TaskState::Faulted},
        {FetchOutcome::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Invalid,
         TaskState::Cancelled},
        {FetchOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Invalid,
         TaskState::Faulted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.outcome));
        Fixture f(c.outcome);
        ServiceTask t = f.FetchAndWait();
        EXPECT_EQ(t.state(), c.task);
        const ConfigInfo info = f.rc.Info();
        EXPECT_EQ(info.lastFetchStatus, c.status);
        // The reason is compared only for failures, so the one in the Pending row is just a
        // filler.
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        }
        // The file itself is valid here, so a 0 after activation shows that an unsuccessful fetch
        // kept none of its values.
        f.rc.ActivateAsync();
        f.clock.RunUntilIdle();
        EXPECT_EQ(f.rc.GetLong("Time_Show_Ads"), 0);
    }
}

TEST(OfflineRemoteConfig, ThrottlingLastsItsPeriodThenLifts) {
    Fixture f(FetchOutcome::Throttled);
    f.FetchAndWait();
    EXPECT_EQ(f.rc.Info().throttledEndTime, f.now + 600s);
    // The source would now succeed, so the next failure can come only from the throttling period
    // still running.
    f.rc.behaviour().outcome = FetchOutcome::Success;
    f.now += 300s;
    EXPECT_TRUE(f.FetchAndWait().IsFaulted());
    EXPECT_EQ(f.rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // 300 s and 301 s make 601 s, just past the 600 s period. The refused attempt in between did
    // not start the period again.
    f.now += 301s;
    EXPECT_TRUE(f.FetchAndWait().IsCompletedSuccessfully());
}

TEST(OfflineRemoteConfig, BadSourceFailsTheFetchAndNamesTheFile) {
    // One text is not JSON at all, the other is valid JSON but not an object; both must fail in
    // the same way.
    for (const char* doc : {"{not json", "[1, 2]"}) {
        SCOPED_TRACE(doc);
        Fixture f(FetchOutcome::Success, doc);
        LogCapture log;
        EXPECT_TRUE(f.FetchAndWait().IsFaulted());
        EXPECT_EQ(f.rc.Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(log.Contains(f.file.string()));
    }
}

TEST(OfflineRemoteConfig, OverlappingFetchesKeepTheStatusPending) {
    Fixture f;
    ServiceTask first = f.rc.FetchAsync(0s);
    // A fetch takes 0.5 s. The first is due at 0.5 and the second, started at 0.3, at 0.8, so at
    // 0.6 only the first has answered.
    f.clock.Advance(0.3);
    ServiceTask second = f.rc.FetchAsync(0s);
    f.clock.Advance(0.3);  // the first answers while the second is in flight
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(f.rc.Info().lastFetchStatus, LastFetchStatus::Pending);
    f.clock.RunUntilIdle();
    EXPECT_EQ(f.rc.Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST(OfflineRemoteConfig, OfflineFetchFails) {
    ServiceScheduler clock;
    // The callback reports that there is no connection, which fails the fetch.
    OfflineRemoteConfig rc(clock, RemoteConfigBehaviour{"/nonexistent"}, [] { return false; });
    ServiceTask t = rc.FetchAsync(0s);
    clock.RunUntilIdle();
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST(OfflineRemoteConfig, ASourceThatIsNoFileFailsTheFetchWithALineNamingIt) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a directory", [](const auto& p) { std::filesystem::create_directories(p / "inside"); },
         "is a directory"},
        {"missing", [](const auto&) {}, "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The fixture has already written a valid file, so the name is cleared before the case
        // puts its own thing there.
        std::filesystem::remove(f.file);
        c.make(f.file);
        LogCapture log;
        EXPECT_TRUE(f.FetchAndWait().IsFaulted());
        EXPECT_EQ(f.rc.Info().lastFetchFailureReason, FetchFailureReason::Error);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(f.file.string()), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.problem), std::string::npos) << log.Lines()[0];
        // The directory case is not empty, and the plain remove in the fixture's destructor would
        // throw on it, so the whole tree goes first.
        std::filesystem::remove_all(f.file);
    }
}
