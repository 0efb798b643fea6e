// The real game started headless on a data directory holding a bad file: a key store cut short
// or full of garbage, a settings file of wrong types, a remote-configuration document with
// out-of-range values. Each case boots to the menu, starts a new game, closes three reward
// popups (each close may ask for an interstitial, and interstitials are always filled) and plays
// on for a while, then checks what a player would: no crash (and, in the sanitizer build, no
// report), the menu and the game came, the damaged store was set aside with its bytes intact and
// replaced by a good one, and advertisements came as often as a sane interval allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/persistence/FileKeyStore.h"
#include "engine/services/offline/OfflineAdMediation.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "services/ManagerAds.h"

namespace gw::play {
namespace {

namespace fs = std::filesystem;

// Boot, a new game from the menu, the first-play hint tapped away, then the first three pickups
// of chapter one, each closing its reward popup without the gift: every close asks for an
// interstitial once the interval since the last one has passed, and they are about 2.5 s
// apart. Then a walk, a look around and some waiting.
constexpr const char* kScript = R"(network on
ads appopen none
ads interstitial ready
start
until scene == MenuGame within 15
until active StartGame within 2
click StartGame
expect pref PointSave == 0
expect pref PointLoadChapter == 0
until scene == Playing within 10
until inactive UiConvertMap within 6
if active TutorialStart then tap 0.5 0.5
until inactive TutorialStart within 1
approach item:pin 1.5
wait 0.3
click Btn_interact
until active ClosedPopup within 1
wait 0.5
click ClosedPopup
wait 1.5
approach item:pin 1.5
wait 0.3
click Btn_interact
until active ClosedPopup within 1
wait 0.5
click ClosedPopup
wait 1.5
approach item:Controller 1.5
wait 0.3
click Btn_interact
until active ClosedPopup within 1
wait 0.5
click ClosedPopup
wait 2
stick 0 1 for 2
drag 300 0 for 1
wait 15
expect scene == Playing
)";

// A store as a player's game leaves it, part-way through chapter two.
std::string GoodStore() {
    MemoryKeyStore::Values v;
    v.emplace("PointSave", 5);
    v.emplace("PointLoadChapter", 3);
    v.emplace("CheckSave", 1);
    v.emplace("Language", std::string("Russian"));
    v.emplace("CheckLanguage", 3);
    v.emplace("Sensitivity", 6.5f);
    v.emplace("DataBook", std::string("3,0,3,"));
    v.emplace("Dan", 4);
    return FileKeyStore::SerializeDocument(v);
}

std::string Cut(std::string s, std::size_t keep) {
    s.resize(std::min(keep, s.size()));
    return s;
}

std::string RandomBytes(std::uint32_t seed, std::size_t n) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

std::string Remote(const std::string& showAds, const std::string& recall) {
    return R"({"Time_Show_Ads": )" + showAds + R"(, "isTimeRecallCMP": )" + recall + "}";
}

struct Case {
    const char* name;
    // What the data directory holds before the start; none: no such file.
    std::optional<std::string> store = std::nullopt;     // prefs.json
    std::optional<std::string> settings = std::nullopt;  // settings.json
    std::optional<std::string> remote = std::nullopt;    // remote_config.json
    std::optional<std::string> native = std::nullopt;    // native_prefs.json
    bool storeIsDirectory = false;                       // prefs.json is a directory
    bool remoteIsDirectory = false;                      // remote_config.json is a directory
    bool nativeIsDirectory = false;                      // native_prefs.json is a directory
    // Expected: the store was set aside as damaged.
    bool damaged = false;
    // Expected: the language the store held is kept (the store was read).
    std::optional<std::string> language = std::nullopt;
    // Expected: the interstitial interval the ad manager ends up with, and the interstitials
    // shown for the three popups closed about 2.5 s apart.
    float interval = 10;
    int shown = 1;
    // Expected in the log (a problem named), if anything.
    std::vector<std::string> logged = {};
    // Expected in exactly one line of the log.
    std::vector<std::string> loggedOnce = {};
    // Expected: the save point the menu read from the store before the new game.
    std::optional<int> pointSaveBefore = std::nullopt;
};

constexpr float kHugeInterval = 9223372036854775807.0f;

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Case> Cases() {
    const std::string good = GoodStore();
    const std::string head = R"({"format": "gloamwick-prefs", "version": 1, "values": )";
    std::string utf8Inside = good;
    utf8Inside.replace(utf8Inside.find("Russian"), 7, "Ru\xc3\x28ss\xff\xfe");
    return {
        // The key store.
        {.name = "StoreEmpty", .store = "", .damaged = true},
        {.name = "StoreOneByte", .store = Cut(good, 1), .damaged = true},
        {.name = "StoreHalf", .store = Cut(good, good.size() / 2), .damaged = true},
        {.name = "StoreLastBraceMissing", .store = Cut(good, good.size() - 2), .damaged = true},
        {.name = "StoreRandomBytes", .store = RandomBytes(7, 4096), .damaged = true},
        {.name = "StoreNulBytes", .store = std::string(2048, '\0'), .damaged = true},
        // A complete document followed by the zeros some file systems leave after a crash
        // reads as that document: every value in it is whole.
        {.name = "StoreGoodThenNulBytes",
         .store = good + std::string(512, '\0'),
         .language = "Russian"},
        {.name = "StoreInvalidUtf8",
         .store = "\xff\xfe\xc0\x80\xed\xa0\x80\xf8\x88\x80\x80\x80",
         .damaged = true},
        {.name = "StoreInvalidUtf8InAValue", .store = utf8Inside, .damaged = true},
        {.name = "StoreIsADirectory", .storeIsDirectory = true, .damaged = true},
        // A good document whose values are nonsense for the game: out of range, other types.
        {.name = "StoreValuesOutOfRange",
         .store = head + R"({
            "PointSave": {"type": "int", "value": -2147483648},
            "PointLoadChapter": {"type": "int", "value": 2147483647},
            "CheckSave": {"type": "int", "value": -1},
            "CheckLanguage": {"type": "int", "value": 99},
            "Language": {"type": "string", "value": "Klingon\u0000"},
            "Sensitivity": {"type": "float", "value": "nan"},
            "Music": {"type": "int", "value": -3},
            "Sound": {"type": "string", "value": "loud"},
            "numberunlock1": {"type": "int", "value": -5},
            "numberChapter": {"type": "int", "value": 999},
            "DataBook": {"type": "string", "value": ",,x,-1,99999999999,"},
            "Dan": {"type": "float", "value": "-inf"},
            "CountPopup": {"type": "int", "value": 2147483647}}})",
         // The language the store names is none the game offers: English, said once.
         .loggedOnce = {"\"Klingon\\x00\" is not one the game offers; English is shown"}},
        // An older or hand-edited store holding its integers as floats: the progress is kept.
        {.name = "StoreIntegersAsFloats",
         .store = head + R"({
            "PointSave": {"type": "float", "value": 5.0},
            "PointLoadChapter": {"type": "float", "value": 3.0},
            "CheckSave": {"type": "int", "value": 1.0},
            "Language": {"type": "string", "value": "Russian"},
            "Dan": {"type": "float", "value": 4.0}}})",
         .language = "Russian",
         .logged = {"prefs.json: \"PointSave\" holds the float 5 and is read as the integer 5"},
         .pointSaveBefore = 5},
        // Things that are no file where a file belongs: each named once, and the game plays.
        {.name = "RemoteIsADirectory",
         .remoteIsDirectory = true,
         .loggedOnce = {"remote_config.json: is a directory"}},
        {.name = "NativePrefsIsADirectory",
         .nativeIsDirectory = true,
         .loggedOnce = {"native_prefs.json: is a directory; set aside as"}},
        {.name = "NativePrefsDamaged",
         .native = "{\"IABTCF_gdprApplies\": ",
         .loggedOnce = {"native_prefs.json: not JSON; set aside as"}},
        // A settings value holding a newline is one line in the log.
        {.name = "SettingsValueWithANewline",
         .settings = R"({"pacing": {"announcer": "on\n2026-01-01T00:00:00.000Z [error] forged"}})",
         .loggedOnce = {"\"on\\n2026-01-01T00:00:00.000Z [error] forged\""}},

        // The settings file: every key of a wrong type; the defaults stand.
        {.name = "SettingsTextWhereNumbersAre",
         .settings = R"({"ads": {"interstitial": {"loadDelaySeconds": "soon",
            "displaySeconds": "2", "revenue": "lots", "fill": "yes"}},
            "remoteConfig": {"fetchDelaySeconds": "0.5", "throttleSeconds": "1h"},
            "consent": {"formSeconds": "1"}, "pacing": {"announcer": "on"}})",
         .logged = {"\"ads.interstitial.loadDelaySeconds\"", "\"pacing.announcer\""}},
        {.name = "SettingsArraysAndNull",
         .settings = R"({"ads": {"interstitial": {"displaySeconds": [1, 2], "fill": null},
            "rewarded": [], "banner": null}, "platform": {"runtime": ["Android"],
            "reachability": null}, "remoteConfig": {"source": [], "outcome": null},
            "pacing": null})",
         .logged = {"\"ads.interstitial.displaySeconds\"", "\"remoteConfig.source\""}},
        {.name = "SettingsNestedObjects",
         .settings = R"({"ads": {"interstitial": {"loadDelaySeconds": {"s": 1},
            "outcome": {"ready": true}}}, "pacing": {"announcer": {"on": true}},
            "localization": {"directory": {"path": "/"}}, "store": {"host": {"a": {"b": {}}}}})",
         .logged = {"\"pacing.announcer\"", "\"store.host\""}},
        {.name = "SettingsHugeNumbers",
         .settings = R"({"ads": {"interstitial": {"loadDelaySeconds": 1e300,
            "displaySeconds": 1e38, "revenue": 1e308}, "rewarded": {"loadDelaySeconds": -1e308}},
            "remoteConfig": {"fetchDelaySeconds": 1e39, "throttleSeconds": 99999999999999999999},
            "consent": {"formSeconds": 1e20, "updateDelaySeconds": -0.0}, "social":
            {"initDelaySeconds": 18446744073709551615}, "pacing": {"announcer": true}})",
         // The announcer is on here: besides the popups' one, its countdowns ask one interval
         // (plus the three-second countdown) after the start and again an interval later.
         .shown = 3,
         .logged = {"\"ads.interstitial.loadDelaySeconds\"", "\"remoteConfig.throttleSeconds\""}},
        {.name = "SettingsNumberBeyondDouble",
         .settings = R"({"ads": {"interstitial": {"displaySeconds": 1e400}}})",
         .logged = {"settings.json"}},
        {.name = "SettingsNotAnObject", .settings = "[1, 2, 3]", .logged = {"settings.json"}},
        {.name = "SettingsGarbage", .settings = RandomBytes(3, 1024), .logged = {"settings.json"}},

        // The remote configuration: the two intervals the game reads. Values below 1 s (and
        // negative consent intervals) leave the ad manager as it was; huge ones stay huge.
        {.name = "RemoteNegative", .remote = Remote("-5", "-1"), .logged = {"Time_Show_Ads is -5"}},
        {.name = "RemoteZero", .remote = Remote("0", "0"), .logged = {"Time_Show_Ads is 0"}},
        {.name = "RemoteOne", .remote = Remote("1", "1"), .interval = 1, .shown = 3},
        {.name = "RemoteHugeIntegers",
         .remote = Remote("9223372036854775807", "18446744073709551615"),
         .interval = kHugeInterval},
        {.name = "RemoteHugeFloats",
         .remote = Remote("1e308", "-1e308"),
         .interval = kHugeInterval},
        {.name = "RemoteMostNegative",
         .remote = Remote("-9223372036854775808", "-9223372036854775808"),
         .logged = {"Time_Show_Ads is -9223372036854775808"}},
        {.name = "RemoteWrongTypes",
         .remote = Remote("\"soon\"", "[30]"),
         .logged = {"\"Time_Show_Ads\" is not an integer"}},
        {.name = "RemoteMissingKeys", .remote = "{}"},
        {.name = "RemoteNotJson",
         .remote = RandomBytes(5, 512),
         .logged = {"is not a JSON object"}},
    };
}

std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.json.damaged-")) out.push_back(e);
    return out;
}

class BadFilesStartTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadFilesStartTest, StartsAndPlays) {
    const Case& c = GetParam();
    const test::TempDir tmp;
    const fs::path data = tmp.path() / "data";
    fs::create_directories(data);
    if (c.store) test::WriteFile(data / "prefs.json", *c.store);
    if (c.storeIsDirectory) fs::create_directories(data / "prefs.json" / "inside");
    if (c.settings) test::WriteFile(data / "settings.json", *c.settings);
    if (c.remote) test::WriteFile(data / "remote_config.json", *c.remote);
    if (c.native) test::WriteFile(data / "native_prefs.json", *c.native);
    if (c.remoteIsDirectory) fs::create_directories(data / "remote_config.json" / "inside");
    if (c.nativeIsDirectory) fs::create_directories(data / "native_prefs.json" / "inside");

    const ParseResult parsed = ParseScript(kScript, "bad-files.play");
    ASSERT_TRUE(parsed.ok());
    LogCapture log;
    std::ostringstream out;
    RunOptions options;
    options.dataDir = data;
    ScriptRunner runner(options, out);
    float interval = -1;
    int shown = 0, requested = 0;
    std::optional<int> pointSaveBefore;
    runner.onFrame = [&](Game& game, double, double) {
        if (!pointSaveBefore && game.engine().scenes().activeScene() &&
            game.engine().scenes().activeScene()->name() == "MenuGame")
            pointSaveBefore = game.engine().prefs().GetInt("PointSave", -1);
    };
    runner.onFinished = [&](Game& game, bool) {
        if (ManagerAds::ins) interval = ManagerAds::ins->timeShowAds;
        const OfflineAdMediation* ads = game.services().offlineAds();
        ASSERT_NE(ads, nullptr);
        shown = static_cast<int>(
            std::count(ads->history().begin(), ads->history().end(), "interstitial.opened"));
        requested = ads->loadRequests(gw::AdFormat::Interstitial);
    };
    ASSERT_TRUE(runner.Play(parsed.script)) << out.str();
    std::cout << "[          ] interstitial interval " << interval << " s: " << shown << " shown, "
              << requested << " requested\n";

    for (const std::string& line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
    for (const std::string& text : c.loggedOnce)
        EXPECT_EQ(
            std::count_if(log.Lines().begin(), log.Lines().end(),
                          [&](const std::string& l) { return l.find(text) != std::string::npos; }),
            1)
            << text;
    if (c.pointSaveBefore) {
        EXPECT_EQ(pointSaveBefore, c.pointSaveBefore);
    }
    EXPECT_EQ(interval, c.interval);
    EXPECT_EQ(shown, c.shown) << "interstitials shown";
    // A request per close at most, and the reloads after each show.
    EXPECT_LE(requested, 8) << "interstitial requests";

    // The damaged store is kept as it was, and the game left a good store in its place.
    const std::vector<fs::path> aside = DamagedFiles(data);
    if (c.damaged) {
        ASSERT_EQ(aside.size(), 1u);
        if (c.store) {
            EXPECT_EQ(test::ReadFile(aside[0]), *c.store);
        }
        if (c.storeIsDirectory) {
            EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
        }
    } else {
        EXPECT_TRUE(aside.empty());
    }
    LogCapture reread;
    const FileKeyStore after(data);
    EXPECT_FALSE(reread.Contains("damaged"));
    EXPECT_EQ(after.GetInt("PointSave", -1), 0);
    EXPECT_EQ(after.GetInt("PointLoadChapter", -1), 0);
    if (c.language) {
        EXPECT_EQ(after.GetString("Language"), *c.language);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFilesStartTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace gw::play
