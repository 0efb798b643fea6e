// The remote configuration and attribution start-up components: their exact log lines for every
// fetch outcome and callback, and what reaches the ad manager.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "services/AttributionManager.h"
#include "services/ConfigRemote.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"

namespace {

// One frame at 60 per second. Time in these tests passes only through Tick, so waits are counted
// in frames and do not depend on the speed of the machine.
constexpr float kDt = 1.0f / 60.0f;

// The lines ConfigRemote writes, in order, with any date shown as <t>.
std::vector<std::string> ConfigLines(const gw::LogCapture& log) {
    // Lines are kept by how they start, so other components' output in the same log does not
    // disturb the exact comparisons. "Fetch " ends in a space and therefore does not match
    // "Fetching data...", which has its own entry.
    static const char* const kStarts[] = {"Fetching data...",   "Latest Fetch call", "Fetch ",
                                          "Remote data loaded", "TimeShowInter: ",   "Error. Check",
                                          "ConfigRemote: "};
    static const std::regex kDate(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC)");
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
        for (const char* s : kStarts)
            if (line.rfind(s, 0) == 0) {
                // Dates change from run to run, so they are replaced before the lines are compared
                // whole.
                out.push_back(std::regex_replace(line, kDate, "<t>"));
                // Stop at the first matching start, so that a line can enter the result only once.
                break;
            }
    return out;
}

// A remote-configuration document on disk for the offline service to read.
class Document {
  public:
    explicit Document(const std::string& json) {
        // The process id separates test processes running at the same time, and the counter
        // separates documents within one process, so no two write to the same path.
        static std::atomic<int> n{0};
        path_ = std::filesystem::temp_directory_path() /
                ("gw-remote-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before an engine can read it.
        std::ofstream(path_) << json;
    }
    // The file goes with the object, so a Document has to be declared before the Boot that reads
    // it and outlive its fetch.
    ~Document() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An engine with the ad manager and the remote configuration in its first scene.
struct Boot {
    gw::Engine e;
    // Taken from the engine above, so it must stay declared after it: members are initialised in
    // the order of declaration.
    gw::Services& services = ServicesOf(e);

    // The network state and the fetch behaviour are set before the scene is loaded, because the
    // components start with the scene and must already find them in place.
    Boot(bool online, gw::FetchOutcome outcome, const std::filesystem::path& doc) {
        services.platform().SetReachability(
            online ? gw::NetworkReachability::ReachableViaLocalAreaNetwork
                   : gw::NetworkReachability::NotReachable);
        gw::OfflineRemoteConfig* rc = services.offlineRemoteConfig();
        rc->behaviour().source = doc;
        rc->behaviour().outcome = outcome;
        e.scenes().Register("Loading", 0, [](gw::Scene& s) {
            // Both components share one object, with the ad manager added first. It is the one
            // that receives the intervals the tests read back.
            gw::GameObject& go = s.CreateObject("ManagerAds");
            go.AddComponent<ManagerAds>();
            go.AddComponent<ConfigRemote>();
        });
        e.scenes().LoadNow("Loading");
    }
    void Seconds(double s) {
        // Half a frame is added before the cast, because 1 / 60 is not exact in a float and plain
        // truncation could lose a frame. 1.9 s becomes 114 frames.
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5); ++i) e.Tick(kDt);
    }
};

}  // namespace

TEST(ConfigRemoteTest, EachFetchOutcomeLogsItsLinesAndSetsOrKeepsTheIntervals) {
    // showAds and recall are what the ad manager holds afterwards. The outcomes that end in an
    // error or a cancel expect 10 and 0, the values that stand when no fetched interval is
    // applied.
    struct Case {
        gw::FetchOutcome outcome;
        std::vector<std::string> lines;
        float showAds, recall;
    };
    const Case cases[] = {
        // The values are read once the fetched ones are active.
        {gw::FetchOutcome::Success,
         {"Fetching data...", "Fetch completed successfully!",
          "Remote data loaded and ready (last fetch time <t>).", "TimeShowInter: 30"},
         30,
         90},
        // Completed, but nothing delivered: both keys read as 0, which is no interstitial
        // interval (kept) and "never" for the consent re-check.
        {gw::FetchOutcome::Pending,
         {"Fetching data...", "Latest Fetch call still pending.", "Fetch completed successfully!",
          "TimeShowInter: 0",
          "ConfigRemote: Time_Show_Ads is 0, not a valid interval; keeping "
          "the current one"},
         10,
         0},
        {gw::FetchOutcome::Throttled,
         {"Fetching data...", "Fetch throttled until <t>", "Fetch encountered an error."},
         10,
         0},
        {gw::FetchOutcome::Failed,
         {"Fetching data...", "Fetch failed for unknown reason", "Fetch encountered an error."},
         10,
         0},
        {gw::FetchOutcome::Cancelled, {"Fetching data...", "Fetch canceled."}, 10, 0},
        {gw::FetchOutcome::Faulted, {"Fetching data...", "Fetch encountered an error."}, 10, 0},
    };
    // One document serves all the outcomes. Only Success delivers its 30 and 90, so those numbers
    // in any other row would mean that undelivered values were used.
    const Document doc(R"({"Time_Show_Ads": 30, "isTimeRecallCMP": 90})");
    for (const Case& c : cases) {
        SCOPED_TRACE(gw::ToString(c.outcome));
        // The capture starts before the engine, so that a line written during start-up would be
        // seen and fail the check for silence below.
        gw::LogCapture log;
        Boot boot(true, c.outcome, doc.path());
        boot.Seconds(1.9);
        EXPECT_TRUE(ConfigLines(log).empty());  // the fetch waits 2 s
        // This brings the total to 4.4 s, well past the wait, so the fetch has ended and its lines
        // can be compared as a complete list.
        boot.Seconds(2.5);
        EXPECT_EQ(ConfigLines(log), c.lines);
        // A hard assertion, because the next lines go through the pointer.
        ASSERT_NE(ManagerAds::ins, nullptr);
        EXPECT_EQ(ManagerAds::ins->timeShowAds, c.showAds);
        EXPECT_EQ(ManagerAds::ins->timeRecallConsent, c.recall);
    }
}

TEST(ConfigRemoteTest, OfflineStartWritesTheOfflineIntervals) {
    const Document doc(R"({"Time_Show_Ads": 30})");
    gw::LogCapture log;
    // The service is set to succeed with a document holding 30, so the expected 10 and 120 can
    // only come from the offline path.
    Boot boot(false, gw::FetchOutcome::Success, doc.path());
    boot.Seconds(5);
    EXPECT_EQ(ConfigLines(log), std::vector<std::string>{"Error. Check internet connection!"});
    // The connection is checked before anything is requested: being offline means no fetch at all,
    // not a failed one.
    EXPECT_EQ(boot.services.offlineRemoteConfig()->fetchCount(), 0);
    EXPECT_EQ(ManagerAds::ins->timeShowAds, 10.0f);
    EXPECT_EQ(ManagerAds::ins->timeRecallConsent, 120.0f);
}

TEST(ConfigRemoteTest, IntervalsOutOfRangeAreLoggedAndIgnored) {
    // A float cannot hold this number exactly and rounds it to 2^63. The largest 64-bit integer
    // rounds the same way when it is converted, so the two compare equal.
    constexpr float kHuge = 9223372036854775807.0f;
    struct Case {
        const char* document;
        float showAds, recall;
        // Pieces of text that must appear in the log. An empty list checks only the values, not
        // that the log is silent.
        std::vector<const char*> logged;
    };
    // Numbers beyond 64 bits are clamped: 1e300 becomes the largest value and is accepted, -1e300
    // the smallest and is refused as negative. The string "45" is read as 45, and 30.9 loses its
    // fraction. Text or a list that is no number is logged, and the interval in force stays.
    const Case cases[] = {
        {R"({"Time_Show_Ads": -5, "isTimeRecallCMP": -1})",
         10,
         0,
         {"TimeShowInter: -5", "Time_Show_Ads is -5", "isTimeRecallCMP is -1"}},
        // No interval at all would ask for an interstitial at every break.
        {R"({"Time_Show_Ads": 0, "isTimeRecallCMP": 0})", 10, 0, {"Time_Show_Ads is 0"}},
        {R"({"Time_Show_Ads": 1, "isTimeRecallCMP": 1})", 1, 1, {}},
        {R"({"Time_Show_Ads": 9223372036854775807, "isTimeRecallCMP": 18446744073709551615})",
         kHuge,
         kHuge,
         {}},
        {R"({"Time_Show_Ads": 1e300, "isTimeRecallCMP": -1e300})", kHuge, 0, {"is -9223"}},
        {R"({"Time_Show_Ads": "45", "isTimeRecallCMP": 30.9})", 45, 30, {}},
        {R"({"Time_Show_Ads": "soon", "isTimeRecallCMP": [1]})",
         10,
         0,
         {"\"Time_Show_Ads\" is not an integer", "\"isTimeRecallCMP\" is not an integer"}},
        {R"({"Time_Show_Ads": null, "isTimeRecallCMP": {"s": 1}})", 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // A new file for each case, declared before the engine so that it is deleted only after
        // the engine has gone.
        const Document doc(c.document);
        gw::LogCapture log;
        Boot boot(true, gw::FetchOutcome::Success, doc.path());
        boot.Seconds(4.5);
        for (const char* line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
        ASSERT_NE(ManagerAds::ins, nullptr);
        EXPECT_EQ(ManagerAds::ins->timeShowAds, c.showAds);
        EXPECT_EQ(ManagerAds::ins->timeRecallConsent, c.recall);
    }
}

TEST(AttributionManagerTest, CallbackLinesNameOnlyThePresentFields) {
    using Lines = std::vector<std::string>;
    gw::AttributionData attribution;
    // With no field set only the headline is left: an absent field gives no line at all, not an
    // empty one.
    EXPECT_EQ(AttributionManager::AttributionLines(attribution), Lines{"Attribution changed!"});
    attribution.trackerName = "Organic";
    attribution.trackerToken = "abc123";
    attribution.network = "net";
    attribution.campaign = "camp";
    attribution.adgroup = "grp";
    attribution.creative = "cre";
    attribution.clickLabel = "lbl";
    attribution.adid = "id9";
    // The order of the lines is fixed by the method and is part of what is checked.
    EXPECT_EQ(AttributionManager::AttributionLines(attribution),
              (Lines{"Attribution changed!", "Tracker name: Organic", "Tracker token: abc123",
                     "Network: net", "Campaign: camp", "Adgroup: grp", "Creative: cre",
                     "Click label: lbl", "ADID: id9"}));

    gw::EventSuccessData ok;
    ok.message = "m";
    ok.eventToken = "tok";
    ok.jsonResponse = R"({"a":1})";
    // Only three fields were set, so the result also proves that the others are left out.
    EXPECT_EQ(AttributionManager::EventSuccessLines(ok),
              (Lines{"Event tracked successfully!", "Message: m", "EventToken: tok",
                     R"(JsonResponse: {"a":1})"}));

    gw::EventFailureData bad;
    bad.timestamp = "t";
    bad.adid = "x";
    bad.callbackId = "cb";
    bad.willRetry = true;
    EXPECT_EQ(AttributionManager::EventFailureLines(bad),
              (Lines{"Event tracking failed!", "Timestamp: t", "Adid: x", "CallbackId: cb",
                     "WillRetry: True"}));
    // The retry line appears even for empty data, because a flag is either true or false and has
    // no absent state.
    EXPECT_EQ(AttributionManager::EventFailureLines({}),
              (Lines{"Event tracking failed!", "WillRetry: False"}));

    gw::SessionSuccessData session;
    session.message = "s";
    session.adid = "a";
    EXPECT_EQ(AttributionManager::SessionSuccessLines(session),
              (Lines{"Session tracked successfully!", "Message: s", "Adid: a"}));
    gw::SessionFailureData sessionBad;
    sessionBad.jsonResponse = "{}";
    EXPECT_EQ(AttributionManager::SessionFailureLines(sessionBad),
              (Lines{"Session tracking failed!", "JsonResponse: {}", "WillRetry: False"}));

    // A missing link gets a line of its own, unlike the missing fields above, so the log tells a
    // null link from a callback that never came.
    EXPECT_EQ(AttributionManager::DeeplinkLines(std::nullopt),
              (Lines{"Deferred deeplink reported!", "Deeplink URL is null!"}));
    EXPECT_EQ(AttributionManager::DeeplinkLines("app://open"),
              (Lines{"Deferred deeplink reported!", "Deeplink URL: app://open"}));
}

TEST(AttributionManagerTest, StartsTheServiceWithTheTokenAndLogsItsCallbacks) {
    gw::Engine e;
    gw::Services& services = ServicesOf(e);
    // Set before the scene is loaded, so that the component finds a network from its first frame.
    services.platform().SetReachability(gw::NetworkReachability::ReachableViaLocalAreaNetwork);
    e.scenes().Register("Loading", 0, [](gw::Scene& s) {
        // The token is given while the scene is being built, before the component wakes and starts
        // the service with it.
        s.CreateObject("AttributionManager").AddComponent<AttributionManager>().appToken =
            "abcdef123456";
    });
    gw::LogCapture log;
    e.scenes().LoadNow("Loading");
    for (int i = 0; i < 300; ++i) e.Tick(kDt);
    const gw::OfflineAttribution* a = services.offlineAttribution();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->started());
    EXPECT_EQ(a->config().appToken, "abcdef123456");
    EXPECT_EQ(a->config().environment, gw::AttributionEnvironment::Production);
    EXPECT_EQ(a->config().logLevel, gw::AttributionLogLevel::Verbose);
    // The callback target has the same name as the scene object created above, so a change to one
    // has to be made to the other.
    EXPECT_EQ(a->config().callbackObjectName, "AttributionManager");
    EXPECT_TRUE(log.Contains("Attribution changed!"));
}
