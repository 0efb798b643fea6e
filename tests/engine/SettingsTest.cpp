/*
 * Feeds settings to the reader as text, as a file and as parsed JSON, and checks what comes out
 * against a set of defaults. Reading starts from the defaults passed in, or from a plain Settings,
 * and lays the accepted keys over them. A rejected key is logged with the name of its source and
 * counted in problems, while its default stays. Whole objects are compared by their ToJson output.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/offline/OfflineAppOpenAds.h"

using namespace gw;

TEST(Settings, TheEngineKnowsNoGamesKeys) {
    const Settings s;
    EXPECT_EQ(s.mediation.appKeyAndroid, "");
    EXPECT_EQ(s.mediation.appKeyIOS, "");
    EXPECT_EQ(s.appOpen.adUnitId, "");
    EXPECT_EQ(s.attribution.appToken, "");
    EXPECT_EQ(s.store.host, "");
    EXPECT_EQ(s.store.appId, "");
    EXPECT_EQ(s.appOpen.currency, "USD");
    EXPECT_FALSE(s.pacing.announcer);
}

TEST(Settings, ReadsWhatTheFileChangesAndKeepsTheRest) {
    // Starts at -1 so that the 0 expected later proves the count is written even when there is
    // nothing to report.
    int problems = -1;
    Settings defaults;
    defaults.mediation.appKeyAndroid = "3f9a17be";
    defaults.store.appId = "org.example.game";
    // The one field here that must not be inherited from the defaults: the result is expected to
    // have an empty baseDir.
    defaults.baseDir = "/defaults/came/from/here";
    const Settings s = Settings::FromText(R"({
        "store": {"host": "store.example.org"},
        "pacing": {"announcer": true},
        "ads": {"rewarded": {"outcome": "closed", "loadDelaySeconds": 0},
                "interstitial": {"outcome": "fail", "showFails": false}},
        "remoteConfig": {"outcome": "throttled", "source": "/tmp/rc.json"},
        "platform": {"runtime": "Android", "reachability": "NotReachable",
                     "systemLanguage": "Russian"}
    })",
                                          "test.json", &problems, &defaults);
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(s.store.host, "store.example.org");
    EXPECT_EQ(s.mediation.appKeyAndroid, "3f9a17be");
    EXPECT_EQ(s.store.appId, "org.example.game");
    EXPECT_TRUE(s.baseDir.empty());
    EXPECT_TRUE(s.pacing.announcer);
    // The outcome word is a shorthand that sets other fields; "closed" becomes a reward order.
    EXPECT_EQ(s.ads.rewarded.rewardOrder, RewardOrder::CloseWithoutReward);
    EXPECT_EQ(s.ads.rewarded.loadDelaySeconds, 0.0f);
    // "fail" is about showing, not loading, so the ad still fills.
    EXPECT_TRUE(s.ads.interstitial.fill);
    EXPECT_FALSE(s.ads.interstitial.showFails);  // explicit key refines the shorthand
    EXPECT_EQ(s.remoteConfig.outcome, FetchOutcome::Throttled);
    // The source is an absolute path, so the directory passed in does not become part of the
    // result.
    EXPECT_EQ(s.RemoteConfigPath("/data"), "/tmp/rc.json");
    EXPECT_EQ(s.platform.runtime, RuntimePlatform::Android);
    EXPECT_EQ(s.platform.reachability, NetworkReachability::NotReachable);
    EXPECT_EQ(s.platform.systemLanguage, SystemLanguage::Russian);
}

TEST(Settings, WrongTypesAreReportedByKeyAndTheDefaultsStay) {
    struct Case {
        const char* doc;
        const char* key;
    };
    // One fault per document, so each must give exactly one problem and leave the settings equal
    // to the defaults. The cases cover a wrong type, a negative delay, a section that is not an
    // object, unknown enum words and an empty string.
    const Case cases[] = {
        {R"({"mediation": {"appKeyAndroid": 42}})", "mediation.appKeyAndroid"},
        {R"({"ads": {"rewarded": {"fill": "yes"}}})", "ads.rewarded.fill"},
        {R"({"ads": {"banner": {"loadDelaySeconds": -1}}})", "ads.banner.loadDelaySeconds"},
        {R"({"ads": 3})", "ads"},
        {R"({"remoteConfig": {"outcome": "maybe"}})", "remoteConfig.outcome"},
        {R"({"attribution": {"appToken": ""}})", "attribution.appToken"},
        {R"({"platform": {"runtime": "Windows"}})", "platform.runtime"},
    };
    const Settings defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        int problems = 0;
        const Settings s = Settings::FromText(c.doc, "my-settings.json", &problems);
        EXPECT_EQ(problems, 1);
        EXPECT_TRUE(log.Contains("my-settings.json"));
        // The quotes make the match cover the whole dotted key, so "ads" is not satisfied by a
        // message about "ads.rewarded.fill".
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
        EXPECT_EQ(s.ToJson(), defaults.ToJson());
    }
}

TEST(Settings, InvalidJsonFileGivesDefaultsAndNamesTheFile) {
    // The process id in the name keeps test processes running in parallel from sharing the file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("gw-settings-" + std::to_string(::getpid()) + ".json");
    // The trailing comma and the missing brace make the text invalid. The stream is a temporary,
    // so it is flushed and closed at the end of this statement, before Load opens the file.
    std::ofstream(file) << R"({"store": {"host": "x",})";
    LogCapture log;
    Settings defaults;
    defaults.store.host = "play.google.com";
    const Settings s = Settings::Load(file, true, defaults);
    EXPECT_EQ(s.store.host, "play.google.com");
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("not valid JSON"));
    std::filesystem::remove(file);

    // The bool given to Load decides whether a missing file is worth a log line: false stays
    // silent, true names the path. Both calls return normally.
    LogCapture quiet;
    Settings::Load("/nonexistent/settings.json", false);
    EXPECT_TRUE(quiet.Lines().empty());
    Settings::Load("/nonexistent/settings.json", true);
    EXPECT_TRUE(quiet.Contains("/nonexistent/settings.json"));
}

TEST(Settings, ANumberBeyondRangeGivesTheDefaultsInsteadOfThrowing) {
    // The reader refuses 1e400 with an exception of its own, not a syntax error; a file with
    // one once ended the game before its first frame.
    LogCapture log;
    int problems = 0;
    // 1e400 is past the largest double, about 1.8e308. The failure counts as one problem for the
    // document, and the result is the plain defaults.
    const Settings s = Settings::FromText(R"({"ads": {"rewarded": {"loadDelaySeconds": 1e400}}})",
                                          "huge.json", &problems);
    EXPECT_EQ(problems, 1);
    EXPECT_EQ(s.ToJson(), Settings{}.ToJson());
    EXPECT_TRUE(log.Contains("huge.json"));
}

TEST(Settings, UnknownKeysAreReportedAsTypos) {
    LogCapture log;
    int problems = 0;
    // One misspelt key sits inside a known section and one at the top level; the nested one must
    // be reported with its full path.
    Settings::FromText(R"({"ads": {"rewarded": {"fil": false}}, "stoer": {}})", "s.json",
                       &problems);
    EXPECT_TRUE(log.Contains("\"ads.rewarded.fil\""));
    EXPECT_TRUE(log.Contains("\"stoer\""));
}

TEST(Settings, WrittenTemplateReadsBackUnchanged) {
    Settings s;
    s.ads.rewarded.rewardOrder = RewardOrder::CloseBeforeReward;
    s.platform.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    int problems = -1;
    // Dumping and parsing again sends the values through text, as a real file would, instead of
    // handing over the in-memory tree.
    const Settings back =
        Settings::FromJson(nlohmann::json::parse(s.ToJson().dump()), "t", &problems);
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(back.ToJson(), s.ToJson());
}
