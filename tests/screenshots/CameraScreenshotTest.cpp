// The view of a player who has walked into a wall, photographed by `gloamwick --screenshot`
// under a virtual display: right up against the walls, the picture shows the walls and never
// what lies behind them.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenshotCheck.h"
#include "desktop/FrameSnapshot.h"

namespace gw {
namespace {

// The widest of the window shapes the game fits: the near plane's corners reach furthest there.
constexpr int kWidth = 2560;
constexpr int kHeight = 1080;
// The strip along the left edge that no HUD element covers (the mission panel begins further in).
constexpr int kEdgeStrip = 30;

TEST(CameraScreenshot, WalkedIntoAWallShowsTheWallsNotWhatIsBehindThem) {
    const auto path = shots::ShotPath("camera-wall.png");
    std::filesystem::remove(path);
    const auto script = std::filesystem::path(GW_SHOT_SCRIPTS_DIR) / "wall.play";
    ASSERT_EQ(
        shots::RunGame({"--width", std::to_string(kWidth), "--height", std::to_string(kHeight),
                        "--screenshot", path.string(), "--at", "0", "--play", script.string()}),
        0);
    const auto img = desktop::ReadPng(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, kWidth);
    ASSERT_EQ(img->height, kHeight);

    // The two walls of the corner, each in its own light: not one flat colour.
    EXPECT_LT(shots::LargestFlatColour(*img).share, 0.8);

    // Nothing seen through a wall: where a near plane cut through the wall beside the face, the
    // empty space outside the level (the clear colour) showed at the screen's edge.
    const Color outside = desktop::FrameSnapshot{}.clearColor;
    int seenThrough = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kEdgeStrip; ++x)
            if (shots::Near(shots::PixelAt(*img, {x + 0.5f, y + 0.5f}), outside, 0.02f))
                ++seenThrough;
    EXPECT_EQ(seenThrough, 0) << "pixels of the outside seen through the wall at the left edge";
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// A player pressed square on to a wall or a door, at each window shape the game fits: the
// surface fills the view, and still the picture is never one flat colour (the surface's grid
// shows how near it is), and nothing of the outside shows round the surface's edges.
struct PressedCase {
    const char* name;
    const char* script;
    int width, height;
};

class PressedAgainst : public ::testing::TestWithParam<PressedCase> {};

TEST_P(PressedAgainst, TheSurfaceReadsAndHidesWhatIsBehindIt) {
    const PressedCase c = GetParam();
    const auto path = shots::ShotPath(std::string("pressed-") + c.name + ".png");
    std::filesystem::remove(path);
    const auto script = std::filesystem::path(GW_SHOT_SCRIPTS_DIR) / c.script;
    ASSERT_EQ(
        shots::RunGame({"--width", std::to_string(c.width), "--height", std::to_string(c.height),
                        "--screenshot", path.string(), "--at", "0", "--play", script.string()}),
        0);
    const auto img = desktop::ReadPng(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, c.width);
    const shots::ColourShare flat = shots::LargestFlatColour(*img);
    EXPECT_LE(flat.share, 0.5) << "one flat colour covers " << flat.share * 100 << "% of "
                               << path.string();
    // The near plane's corners reach furthest at the screen's edges; the left strip is clear of
    // the HUD at every shape (its dark translucent panels would pass for the outside).
    constexpr int kClearOfTheHud = 20;
    const Color outside = desktop::FrameSnapshot{}.clearColor;
    int seenThrough = 0;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < kClearOfTheHud; ++x)
            if (shots::Near(shots::PixelAt(*img, {x + 0.5f, y + 0.5f}), outside, 0.02f))
                ++seenThrough;
    EXPECT_EQ(seenThrough, 0) << "pixels of the outside seen past the surface in " << path.string();
}

INSTANTIATE_TEST_SUITE_P(WallsAndDoors, PressedAgainst,
                         ::testing::Values(PressedCase{"wall", "press-wall.play", 1280, 720},
                                           PressedCase{"wall_tall", "press-wall.play", 800, 1280},
                                           PressedCase{"wall_wide", "press-wall.play", 2560, 1080},
                                           PressedCase{"door", "press-door.play", 1280, 720},
                                           PressedCase{"door_tall", "press-door.play", 800, 1280},
                                           PressedCase{"door_wide", "press-door.play", 2560, 1080}),
                         [](const ::testing::TestParamInfo<PressedCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace gw
