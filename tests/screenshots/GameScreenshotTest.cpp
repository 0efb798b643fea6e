// The real game, started as a player starts it, photographed by `gloamwick --screenshot` under
// a virtual display; each picture checked against the UI model of the same game run headless
// to the same moment (same seed, same fixed frame time). The boot and menu moments are game
// times; the game scene's are playtest scripts (tests/screenshots/scripts/) that press through
// the menu as a player does, the picture taken where the script leaves the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "ScreenshotCheck.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"

namespace gw {
namespace {

struct Moment {
    const char* name;
    double at;
    const char* scene;
    bool adShowing = false;  // a full-screen ad covers the HUD at that moment
    // A playtest script run first (tests/screenshots/scripts/NAME); `at` 0 takes the picture
    // where it ends, a later `at` that many seconds of game time into the game.
    const char* script = nullptr;
    // What the script leads to, checked in the headless run: the stored save point, the
    // active chapter holder, a UI object on screen.
    int point = -1;
    const char* map = nullptr;
    const char* shown = nullptr;
    // The picture's size; the headless run plays the script on a screen of that size.
    int width = 1280, height = 720;
};

bool FullScreenAdShowing(Engine& engine) {
    Services* s = engine.GetModule<Services>();
    if (!s) return false;
    return (s->offlineAds() && s->offlineAds()->showing()) ||
           (s->offlineAppOpenAds() && s->offlineAppOpenAds()->showing());
}

// Both runs see a device with a network whatever this machine's routes say, so the ads that
// the pictures expect are there on every machine.
std::filesystem::path OnlineSettings() {
    const auto path = shots::ShotPath("game-settings.json");
    std::ofstream(path) << R"({"platform": {"reachability": "ReachableViaLocalAreaNetwork"}})";
    return path;
}

// Checks the picture against the headless game at the same moment.
void CheckAgainstModel(const Moment& m, const desktop::RgbaImage& img, Engine& engine) {
    ASSERT_NE(engine.scenes().activeScene(), nullptr);
    EXPECT_EQ(engine.scenes().activeScene()->name(), m.scene);
    if (m.point >= 0) {
        EXPECT_EQ(engine.prefs().GetInt("PointSave", -1), m.point);
    }
    if (m.map) {
        GameObject* map = engine.Find(m.map);
        EXPECT_TRUE(map && map->activeInHierarchy()) << m.map << " is not in play";
    }
    if (m.shown) {
        GameObject* shown = engine.Find(m.shown);
        EXPECT_TRUE(shown && shown->activeInHierarchy()) << m.shown << " is not on screen";
    }

    ASSERT_EQ(FullScreenAdShowing(engine), m.adShowing);
    if (m.adShowing) {
        // The overlay's card covers the middle of the screen, the HUD its whole area.
        EXPECT_TRUE(shots::Near(shots::PixelAt(img, {640, 300}), {0.22f, 0.35f, 0.62f, 1}, 0.03f));
        EXPECT_TRUE(shots::Near(shots::PixelAt(img, {20, 20}), {0.06f, 0.07f, 0.12f, 1}, 0.03f));
        return;
    }
    const std::vector<shots::VisibleSample> samples = shots::OpaqueImageSamples(engine);
    ASSERT_FALSE(samples.empty()) << "the UI model shows no image to check";
    for (const shots::VisibleSample& s : samples) {
        const Color got = shots::PixelAt(img, s.point);
        EXPECT_TRUE(shots::Near(got, s.expected, s.tolerance))
            << s.graphic->gameObject().name() << " at (" << s.point.x << ", " << s.point.y
            << "): drew " << got.r << " " << got.g << " " << got.b << ", the model says "
            << s.expected.r << " " << s.expected.g << " " << s.expected.b;
    }
}

std::filesystem::path ScriptPath(const char* name) {
    return std::filesystem::path(GW_SHOT_SCRIPTS_DIR) / name;
}

class GameScreenshot : public ::testing::TestWithParam<Moment> {};

TEST_P(GameScreenshot, ShowsTheHudWhereTheUiModelSays) {
    const Moment m = GetParam();
    const auto path = shots::ShotPath(std::string("game-") + m.name + ".png");
    std::filesystem::remove(path);
    const auto settings = OnlineSettings();
    std::vector<std::string> args{
        "--settings", settings.string(),       "--screenshot", path.string(),
        "--at",       fmt::format("{}", m.at), "--width",      std::to_string(m.width),
        "--height",   std::to_string(m.height)};
    if (m.script) {
        args.push_back("--play");
        args.push_back(ScriptPath(m.script).string());
    }
    ASSERT_EQ(shots::RunGame(args), 0);
    const auto img = desktop::ReadPng(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, m.width);
    ASSERT_EQ(img->height, m.height);
    EXPECT_GT(shots::DistinctColours(*img), 4) << "the picture is blank";

    if (!m.script) {
        // The same game, headless, to the same moment: the frame loop the screenshot mode runs.
        GameOptions options;
        options.settingsFile = settings;
        Game game(options);
        game.Start();
        while (game.engine().time().time + 1e-6 < m.at) game.Tick(1.0f / 60.0f);
        CheckAgainstModel(m, *img, game.engine());
        return;
    }
    // The same script, headless, as the screenshot mode plays it before drawing.
    std::ifstream in(ScriptPath(m.script));
    ASSERT_TRUE(in) << ScriptPath(m.script);
    std::stringstream text;
    text << in.rdbuf();
    const play::ParseResult parsed = play::ParseScript(text.str(), m.script);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
    play::RunOptions run;
    run.settingsFile = settings;
    std::stringstream failures;
    play::ScriptRunner runner(run, failures);
    runner.onFreshGame = [&m](Game& game) {
        game.engine().input().SetScreenSize(
            {static_cast<float>(m.width), static_cast<float>(m.height)});
    };
    bool checked = false;
    runner.onFinished = [&](Game& game, bool) {
        checked = true;
        // On to the picture's time when that is past the script's end, as the screenshot goes.
        while (game.engine().time().time + 1e-6 < m.at) game.Tick(1.0f / 60.0f);
        CheckAgainstModel(m, *img, game.engine());
    };
    EXPECT_TRUE(runner.Play(parsed.script)) << failures.str();
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(BootAndMenu, GameScreenshot,
                         ::testing::Values(Moment{"boot", 2.0, "Loading"},
                                           Moment{"ad", 8.5, "Loading", true},
                                           Moment{"menu", 12.0, "MenuGame"}),
                         [](const ::testing::TestParamInfo<Moment>& p) {
                             return std::string(p.param.name);
                         });

// The game scene where each chapter begins, continued from the menu, a reward popup, and the aim
// marker over an item that can be picked up.
INSTANTIATE_TEST_SUITE_P(
    GameScene, GameScreenshot,
    ::testing::Values(
        Moment{"point0", 0, "Playing", false, "point0.play", 0, "Map1", "UiMission[0]"},
        Moment{"point3", 0, "Playing", false, "point3.play", 3, "Map2", "UiMission[5]"},
        Moment{"point6", 0, "Playing", false, "point6.play", 6, "Map3", nullptr},
        Moment{"popup", 0, "Playing", false, "popup.play", 0, "Map1", "PopUps[0]"},
        Moment{"aim", 0, "Playing", false, "aim.play", 0, "Map1", "AimMarkerUse"},
        // Other shapes of window: the HUD the picture shows is the one laid out for its size,
        // the moment the script ends and a few seconds after.
        Moment{"point3_tall", 8, "Playing", false, "point3.play", 3, "Map2", "UiMission[5]", 800,
               1280},
        Moment{"point0_wide", 0, "Playing", false, "point0.play", 0, "Map1", "UiMission[0]", 2560,
               1080}),
    [](const ::testing::TestParamInfo<Moment>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gw
