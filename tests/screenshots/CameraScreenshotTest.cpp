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
