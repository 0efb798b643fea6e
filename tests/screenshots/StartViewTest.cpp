// Where every save point starts, photographed as a player sees it: continued from the menu
// with the save point stored, the picture taken once the chapter's title card has gone. A
// start view that looks into a wall (or a door panel, or the floor) fills most of the screen
// with one flat colour; one that looks into the room does not.
// The drone's start views are not measured so: its night-vision look lays grain and a dark
// rim over every picture, a wall included. Their facing is checked by SavePointSpotsTest.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "ScreenshotCheck.h"

namespace gw {
namespace {

// The share of the picture one flat colour may cover. A room seen from its save point shows
// its floor, walls and what stands about in several shades; a wall filling the view is one.
constexpr double kMostOfThePicture = 0.6;

// The menu's continue button over a stored save point, as a player continues.
std::string ContinueScript(int point) {
    return fmt::format(
        "prefs Music 0\n"
        "prefs PointLoadChapter {}\n"
        "ads appopen none\n"
        "ads interstitial none\n"
        "start\n"
        "until scene == MenuGame within 10\n"
        "until active LoadGame within 1\n"
        "click LoadGame\n"
        "until scene == Playing within 10\n"
        "until inactive UiConvertMap within 8\n"
        "wait 1\n"
        "expect pref PointSave == {}\n",
        point, point == 2 ? 1 : point);
}

class StartView : public ::testing::TestWithParam<int> {};

TEST_P(StartView, LooksIntoTheRoom) {
    const int point = GetParam();
    const auto script = shots::ShotPath(fmt::format("start-view-{}.play", point));
    std::ofstream(script) << ContinueScript(point);
    const auto path = shots::ShotPath(fmt::format("start-view-{}.png", point));
    std::filesystem::remove(path);
    ASSERT_EQ(
        shots::RunGame({"--screenshot", path.string(), "--at", "0", "--play", script.string()}), 0);
    const auto img = desktop::ReadPng(path);
    ASSERT_TRUE(img);
    const shots::ColourShare flat = shots::LargestFlatColour(*img);
    EXPECT_LE(flat.share, kMostOfThePicture) << fmt::format(
        "save point {} starts facing one flat colour ({:.1f}% of {}: {} {} {})", point,
        flat.share * 100, path.string(), flat.colour.r, flat.colour.g, flat.colour.b);
}

// Point 2 is restored as point 1; it is photographed all the same, as a player stored there
// would continue.
INSTANTIATE_TEST_SUITE_P(EverySavePoint, StartView, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return fmt::format("point{}", p.param);
                         });

}  // namespace
}  // namespace gw
