// The composition root sets the services up from the settings: the data directory's file, or a
// file named on the command line instead, and the data directory for the analytics file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/TempDir.h"
#include "scenes/Game.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

gw::GameOptions Options(std::optional<std::filesystem::path> dataDir,
                        std::optional<std::filesystem::path> settingsFile = {}) {
    gw::GameOptions o;
    o.dataDir = std::move(dataDir);
    o.settingsFile = std::move(settingsFile);
    return o;
}

void Play(gw::Game& game, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) game.Tick(kDt);
}

}  // namespace

TEST(GameComposition, TheDataDirectorysSettingsFileSetsTheServicesUp) {
    gw::test::TempDir dir;
    gw::test::WriteFile(
        gw::Settings::DefaultPath(dir.path()),
        R"({"platform": {"reachability": "NotReachable", "systemLanguage": "Russian"}})");
    gw::Game game(Options(dir.path()));
    EXPECT_FALSE(game.services().platform().online());
    EXPECT_EQ(game.services().platform().systemLanguage(), gw::SystemLanguage::Russian);
    EXPECT_EQ(game.services().dataDir(), dir.path());
    EXPECT_EQ(game.engine().GetModule<gw::Services>(), &game.services());
}

TEST(GameComposition, ASettingsFileNamedOnTheCommandLineWinsOverTheDataDirectorys) {
    gw::test::TempDir dir;
    gw::test::WriteFile(gw::Settings::DefaultPath(dir.path()),
                        R"({"platform": {"reachability": "NotReachable"}})");
    const auto named = dir.path() / "other.json";
    gw::test::WriteFile(named, R"({"platform": {"reachability": "ReachableViaLocalAreaNetwork"}})");
    gw::Game game(Options(dir.path(), named));
    EXPECT_TRUE(game.services().platform().online());
}

TEST(GameComposition, AMissingNamedSettingsFileIsReportedAndTheDefaultsStand) {
    gw::test::TempDir dir;
    gw::LogCapture log;
    gw::Game game(Options({}, dir.path() / "missing.json"));
    EXPECT_TRUE(log.Contains("missing.json"));
    EXPECT_EQ(game.services().settings().ads.rewarded.revenue, gw::Settings{}.ads.rewarded.revenue);
}

TEST(GameComposition, AnalyticsGoToTheDataDirectoryOrStayInMemory) {
    {
        gw::test::TempDir dir;
        gw::test::WriteFile(gw::Settings::DefaultPath(dir.path()),
                            R"({"platform": {"reachability": "ReachableViaLocalAreaNetwork"}})");
        {
            gw::Game game(Options(dir.path()));
            game.Start();
            Play(game, 10);  // the app-open ad and the banner report their impressions
            ASSERT_NE(game.services().offlineAnalytics(), nullptr);
            EXPECT_GT(game.services().offlineAnalytics()->Count("ad_impression"), 0);
        }
        const std::string lines = gw::test::ReadFile(dir.path() / "analytics.jsonl");
        EXPECT_NE(lines.find("\"ad_impression\""), std::string::npos);
    }
    gw::Game game;
    game.services().platform().SetReachability(
        gw::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(game.services().dataDir().empty());
    game.Start();
    Play(game, 10);
    EXPECT_GT(game.services().offlineAnalytics()->Count("ad_impression"), 0);
}

TEST(GameComposition, GoingToTheBackgroundWritesTheStoreOutAndTheGameHearsIt) {
    gw::test::TempDir dir;
    gw::Game game(Options(dir.path()));
    ASSERT_TRUE(game.Start());
    Play(game, 0.5);
    game.engine().prefs().SetInt("Level", 4);
    game.SetApplicationPaused(true);
    EXPECT_TRUE(game.engine().applicationPaused());
    {
        // What a fresh start would read now, had the phone ended the paused game.
        gw::Game again(Options(dir.path()));
        EXPECT_EQ(again.engine().prefs().GetInt("Level", 0), 4);
    }
    game.SetApplicationPaused(false);
    EXPECT_FALSE(game.engine().applicationPaused());
}
