#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetsDir.h"
#include "engine/services/offline/OfflineAppOpenAds.h"
#include "engine/services/offline/OfflineAttribution.h"
#include "services/GameServices.h"
#include "services/GameSettings.h"

using namespace gw;

// The game's keys, ad unit, token and store page come from its assets, not from the engine.
TEST(GameSettings, TheGamesKeysComeFromItsAssets) {
    LogCapture log;
    const Settings s = GameSettings();
    EXPECT_FALSE(log.Contains("Settings")) << "the game's settings file read with problems";
    EXPECT_EQ(GameSettingsFile(), AssetsDir() / "game-settings.json");
    EXPECT_EQ(s.mediation.appKeyAndroid, "3f9a17be");
    EXPECT_EQ(s.mediation.appKeyIOS, "c2b7e0a6");
    EXPECT_EQ(s.attribution.appToken, "hq3vbt7mw5ra");
    EXPECT_EQ(s.store.host, "play.google.com");
    EXPECT_EQ(s.store.appId, "com.tavlo.gloamwick");
    EXPECT_TRUE(OfflineAppOpenAds::IsValidUnitId(s.appOpen.adUnitId));
    EXPECT_TRUE(OfflineAttribution::IsValidAppToken(s.attribution.appToken));
    // Relative paths of a file read over them are not taken from the assets folder.
    EXPECT_TRUE(s.baseDir.empty());
    // Written out as a template, they read back unchanged.
    int problems = -1;
    const Settings back =
        Settings::FromJson(nlohmann::json::parse(s.ToJson().dump()), "t", &problems);
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(back.ToJson(), s.ToJson());
}

TEST(GameSettings, AnotherAssetsFolderGivesItsOwnKeys) {
    const auto dir = std::filesystem::temp_directory_path() / "gw-game-settings-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "game-settings.json")
        << R"({"attribution": {"appToken": "abcdefabcdef"}, "store": {"appId": "org.other"}})";
    SetAssetsDir(dir);
    const Settings s = GameSettings();
    Engine engine;
    const std::string token = ServicesOf(engine).settings().attribution.appToken;
    SetAssetsDir({});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(s.attribution.appToken, "abcdefabcdef");
    EXPECT_EQ(s.store.appId, "org.other");
    EXPECT_EQ(s.mediation.appKeyAndroid, "");
    EXPECT_EQ(token, "abcdefabcdef");
}
