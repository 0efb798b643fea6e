// `--scene` with `--play`: the script starts in that scene, as `--headless --play` starts it, so
// the test level can be photographed too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScreenshotCheck.h"

namespace gw {
namespace {

TEST(SceneOptionScreenshot, TheScriptStartsInTheSceneAsked) {
    const auto script = shots::ShotPath("scene-option.play");
    // The card's stand is the test level's alone.
    std::ofstream(script) << "start\nwait 0.5\nexpect active CardStand\n";
    const auto path = shots::ShotPath("scene-option.png");
    std::filesystem::remove(path);
    ASSERT_EQ(shots::RunGame({"--scene", "Sandbox", "--screenshot", path.string(), "--at", "0",
                              "--play", script.string()}),
              0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace gw
