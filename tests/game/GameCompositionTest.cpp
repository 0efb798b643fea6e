// The composition root sets the services up from the settings: the data directory's file, or a
// file named on the command line instead, and the data directory for the analytics file.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "scenes/Game.h"

namespace {

// Constructs whole games from different options and checks what the wiring makes of them:
// settings, analytics, link opening, scene changes and saving on pause. Settings are read while
// the game is being constructed, so a test writes its files first, then creates the game, and
// starts and ticks it only if it needs running time. Temporary directories keep the tests' files
// apart, but the search path changed by the link test belongs to the whole process and has to be
// put back.
constexpr float kDt = 1.0f / 60.0f;

// An empty dataDir gives a game without a directory for its files; an empty settingsFile leaves
// the choice to the data directory's default file.
gw::GameOptions Options(std::optional<std::filesystem::path> dataDir,
                        std::optional<std::filesystem::path> settingsFile = {}) {
    gw::GameOptions o;
    o.dataDir = std::move(dataDir);
    o.settingsFile = std::move(settingsFile);
    return o;
}

void Play(gw::Game& game, double seconds) {
    // Adding 0.5 rounds to the nearest tick. As a float, 1/60 is slightly too large, so 10 seconds
    // divide to just under 600 and would otherwise be cut to 599.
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
    // Engine code finds the services by type, so the registered module has to be the very object
    // the game hands out.
    EXPECT_EQ(game.engine().GetModule<gw::Services>(), &game.services());
}

TEST(GameComposition, ASettingsFileOnTheCommandLineWins) {
    gw::test::TempDir dir;
    gw::test::WriteFile(gw::Settings::DefaultPath(dir.path()),
                        R"({"platform": {"reachability": "NotReachable"}})");
    const auto named = dir.path() / "other.json";
    // The two files disagree about the network, so online() alone tells which one was used.
    gw::test::WriteFile(named, R"({"platform": {"reachability": "ReachableViaLocalAreaNetwork"}})");
    gw::Game game(Options(dir.path(), named));
    EXPECT_TRUE(game.services().platform().online());
}

TEST(GameComposition, AMissingNamedSettingsFileIsReportedAndTheDefaultsStand) {
    gw::test::TempDir dir;
    // The capture has to exist before the game, since the missing file is reported during
    // construction.
    gw::LogCapture log;
    gw::Game game(Options({}, dir.path() / "missing.json"));
    EXPECT_TRUE(log.Contains("missing.json"));
    // Compared with freshly made settings instead of a fixed number, so a changed default does not
    // break the test.
    EXPECT_EQ(game.services().settings().ads.rewarded.revenue, gw::Settings{}.ads.rewarded.revenue);
}

TEST(GameComposition, AnalyticsGoToTheDataDirectoryOrStayInMemory) {
    {
        gw::test::TempDir dir;
        // The network must be reachable, or no ad would load and there would be no impression to
        // count.
        gw::test::WriteFile(gw::Settings::DefaultPath(dir.path()),
                            R"({"platform": {"reachability": "ReachableViaLocalAreaNetwork"}})");
        {
            // The inner block ends the game before its analytics file is read, so nothing depends
            // on lines still being held back.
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
    // This game has no settings file, so the network is switched on through the platform, before
    // Start.
    game.services().platform().SetReachability(
        gw::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(game.services().dataDir().empty());
    game.Start();
    Play(game, 10);
    EXPECT_GT(game.services().offlineAnalytics()->Count("ad_impression"), 0);
}

TEST(GameComposition, EverySceneOfTheGameStartsWithGameTimeRunning) {
    gw::Game game;
    game.Start();
    for (const char* scene : {"MenuGame", "Playing", "Loading", "Sandbox"}) {
        game.engine().time().timeScale = 0;  // a freeze that landed as the load was asked for
        game.engine().scenes().LoadScene(scene);
        // One tick carries out the requested load; the new scene must then be active with the time
        // scale back at 1.
        game.Tick(kDt);
        ASSERT_EQ(game.engine().scenes().activeScene()->name(), scene);
        EXPECT_EQ(game.engine().time().timeScale, 1) << scene;
    }
}

TEST(GameComposition, OnlyTheDesktopWindowStartsTheLinkOpenerOthersLogTheLink) {
    // A stand-in for the desktop's opener, first on the search path: each run appends its link
    // to a file.
    gw::test::TempDir dir;
    const std::filesystem::path marks = dir.path() / "opened.txt";
    const std::filesystem::path opener = dir.path() / "xdg-open";
    gw::test::WriteFile(opener, "#!/bin/sh\necho \"$1\" >> '" + marks.string() + "'\n");
    // The script needs its execute permission, or the search would pass over it.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer from getenv, which is also null when PATH
    // is not set.
    const std::string savedPath = oldPath ? oldPath : "";
    // The script's directory goes in front, so its xdg-open is found before a real one.
    setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);

    const std::string quiet = "https://store.example/store/apps/details?id=headless";
    const std::string opened = "https://store.example/store/apps/details?id=desktop";
    {
        gw::Game headless(Options({}));  // what the headless runner and the tests make
        gw::LogCapture log;
        EXPECT_TRUE(headless.services().platform().OpenURL(quiet));
        EXPECT_EQ(headless.services().platform().openedUrls(), std::vector<std::string>{quiet});
        EXPECT_TRUE(log.Contains(quiet));
    }
    {
        gw::GameOptions o = Options({});
        o.openLinks = true;
        gw::Game desktop(o);
        EXPECT_TRUE(desktop.services().platform().OpenURL(opened));
    }
    // The desktop's opener runs; once its mark is there, an opener started before it would
    // have left its own.
    std::string seen;
    // The opener runs as a process of its own, so the file is polled for up to 500 times 10 ms,
    // about five seconds, and the loop ends as soon as the link appears.
    for (int i = 0; i < 500 && seen.find(opened) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = gw::test::ReadFile(marks);
    }
    // Restored ahead of the checks, so the tests that follow get the old path whatever the
    // outcome.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_NE(seen.find(opened), std::string::npos) << seen;
    EXPECT_EQ(seen.find(quiet), std::string::npos) << seen;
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
        // A second game on the same directory reads the file while the first still lives. The
        // fallback 0 would show that pausing had not written the 4.
        EXPECT_EQ(again.engine().prefs().GetInt("Level", 0), 4);
    }
    game.SetApplicationPaused(false);
    EXPECT_FALSE(game.engine().applicationPaused());
}
