// The real game, started as a player starts it, photographed by `gloamwick --screenshot` under
// a virtual display; each picture checked against the UI model of the same game run headless
// to the same moment (same seed, same fixed frame time).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "ScreenshotCheck.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Services.h"
#include "scenes/Game.h"

namespace gw {
namespace {

struct Moment {
    const char* name;
    double at;
    const char* scene;
    bool adShowing = false;  // a full-screen ad covers the HUD at that moment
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

class GameScreenshot : public ::testing::TestWithParam<Moment> {};

TEST_P(GameScreenshot, ShowsTheHudWhereTheUiModelSays) {
    const Moment m = GetParam();
    const auto path = shots::ShotPath(std::string("game-") + m.name + ".png");
    std::filesystem::remove(path);
    const auto settings = OnlineSettings();
    ASSERT_EQ(shots::RunGame({"--settings", settings.string(), "--screenshot", path.string(),
                              "--at", fmt::format("{}", m.at)}),
              0);
    const auto img = desktop::ReadPng(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 1280);
    ASSERT_EQ(img->height, 720);
    EXPECT_GT(shots::DistinctColours(*img), 4) << "the picture is blank";

    // The same game, headless, to the same moment: the frame loop the screenshot mode runs.
    GameOptions options;
    options.settingsFile = settings;
    Game game(options);
    game.Start();
    while (game.engine().time().time + 1e-6 < m.at) game.Tick(1.0f / 60.0f);
    ASSERT_NE(game.engine().scenes().activeScene(), nullptr);
    EXPECT_EQ(game.engine().scenes().activeScene()->name(), m.scene);

    ASSERT_EQ(FullScreenAdShowing(game.engine()), m.adShowing);
    if (m.adShowing) {
        // The overlay's card covers the middle of the screen, the HUD its whole area.
        EXPECT_TRUE(shots::Near(shots::PixelAt(*img, {640, 300}), {0.22f, 0.35f, 0.62f, 1}, 0.03f));
        EXPECT_TRUE(shots::Near(shots::PixelAt(*img, {20, 20}), {0.06f, 0.07f, 0.12f, 1}, 0.03f));
        return;
    }
    const std::vector<shots::VisibleSample> samples = shots::OpaqueImageSamples(game.engine());
    ASSERT_FALSE(samples.empty()) << "the UI model shows no image to check";
    for (const shots::VisibleSample& s : samples) {
        const Color got = shots::PixelAt(*img, s.point);
        EXPECT_TRUE(shots::Near(got, s.expected, 0.03f))
            << s.graphic->gameObject().name() << " at (" << s.point.x << ", " << s.point.y
            << "): drew " << got.r << " " << got.g << " " << got.b << ", the model says "
            << s.expected.r << " " << s.expected.g << " " << s.expected.b;
    }
}

INSTANTIATE_TEST_SUITE_P(BootAndMenu, GameScreenshot,
                         ::testing::Values(Moment{"boot", 2.0, "Loading"},
                                           Moment{"ad", 8.5, "Loading", true},
                                           Moment{"menu", 12.0, "MenuGame"}),
                         [](const ::testing::TestParamInfo<Moment>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace gw
