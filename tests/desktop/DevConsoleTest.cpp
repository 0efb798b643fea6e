/*
 * Feeds command lines to the developer console and checks what they leave behind in the engine and
 * in the console's own lines. Execute runs a command directly, while TypeText, Backspace and
 * Submit go through the input line. Commands act on the saved preferences, the time scale and the
 * scenes, and a refused one must leave all of these as they were. Two callbacks, one for the
 * triggers and one for the pad, link the console to its window.
 */
#include "desktop/DevConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace gw::desktop {
namespace {

// The engine is declared before the console because members are built in order and the console is
// constructed from it.
class DevConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scenes are empty: the tests look at nothing but the active scene's name.
        for (const char* name : {"Loading", "MenuGame", "Playing"})
            engine.scenes().Register(name, 0, [](Scene&) {});
        engine.scenes().LoadNow("MenuGame");
    }
    // The newest output line, or an empty string when nothing has been printed yet.
    std::string Last() const { return console.lines().empty() ? "" : console.lines().back(); }

    Engine engine;
    int toggles = 0;
    DevConsole console{engine, [this] { ++toggles; }};
};

TEST_F(DevConsoleTest, PointWritesTheSaveKeysAndReloadsTheGameScene) {
    // Both values start away from what the command should leave, so the resets to 0 and 1 are
    // visible. A time scale left at 0 would start the reloaded scene frozen.
    engine.prefs().SetInt("CheckSave", 1);
    engine.time().timeScale = 0;
    console.Execute("point 6");
    EXPECT_EQ(engine.prefs().GetInt("PointSave"), 6);
    EXPECT_EQ(engine.prefs().GetInt("PointLoadChapter"), 6);
    EXPECT_EQ(engine.prefs().GetInt("CheckSave"), 0);
    EXPECT_EQ(engine.time().timeScale, 1);
    // The scene is checked after a tick, which gives a requested load its turn.
    engine.Tick(1 / 60.f);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Playing");
}

TEST_F(DevConsoleTest, RefusesBadArgumentsWithoutTouchingState) {
    for (const char* bad : {"point 11", "point -1", "point x", "timescale -1", "timescale 99",
                            "give Sung many", "scene Nowhere", "frobnicate"}) {
        // One console and engine serve all the cases, so a stray write also shows in the cases
        // after it.
        console.Execute(bad);
        EXPECT_FALSE(engine.prefs().HasKey("PointSave")) << bad;
        EXPECT_FALSE(engine.prefs().HasKey("Sung")) << bad;
        EXPECT_EQ(engine.time().timeScale, 1) << bad;
    }
    // Without this tick, a scene load wrongly asked for above could still be waiting and go
    // unseen.
    engine.Tick(1 / 60.f);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "MenuGame");
}

TEST_F(DevConsoleTest, GiveStopsAtTheIntegerLimitsInsteadOfWrapping) {
    struct Case {
        int held;
        const char* command;
        int expected;
    };
    // 2147483600 plus 2147483647 does not fit an int, so the result stops at the largest value. A
    // command without a count adds 1, which must not wrap either. The smallest int is written as a
    // subtraction because 2147483648 is no int literal. The last case, -5 + 3 = -2, shows that
    // ordinary sums stay exact.
    for (const Case& c : {Case{2147483600, "give Sung 2147483647", 2147483647},
                          Case{2147483647, "give Sung", 2147483647},
                          Case{-2147483600, "give Sung -2147483648", -2147483647 - 1},
                          Case{-5, "give Sung 3", -2}}) {
        engine.prefs().SetInt("Sung", c.held);
        console.Execute(c.command);
        EXPECT_EQ(engine.prefs().GetInt("Sung"), c.expected) << c.command << " from " << c.held;
    }
}

TEST_F(DevConsoleTest, GiveSetGetAndTimeScale) {
    // No count means 1, so with the 4 that follows the total is 5.
    console.Execute("give Sung");
    console.Execute("give Sung 4");
    EXPECT_EQ(engine.prefs().GetInt("Sung"), 5);
    // The value's form picks its type: 0.5 is stored as a float, and 1,2 as a string, which get
    // prints in quotes.
    console.Execute("set Volume 0.5");
    EXPECT_FLOAT_EQ(engine.prefs().GetFloat("Volume"), 0.5f);
    console.Execute("set DataBook 1,2");
    EXPECT_EQ(engine.prefs().GetString("DataBook"), "1,2");
    console.Execute("get DataBook");
    EXPECT_EQ(Last(), "DataBook = \"1,2\"");
    console.Execute("get Sung");
    EXPECT_EQ(Last(), "Sung = 5");
    console.Execute("get Missing");
    EXPECT_EQ(Last(), "Missing is not set");
    console.Execute("timescale 0.25");
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.25f);
    console.Execute("triggers");
    EXPECT_EQ(toggles, 1);
}

TEST_F(DevConsoleTest, LineEditingKeepsWholeCharactersAndBoundsTheScrollBack) {
    // The last letter takes two bytes in UTF-8, and Backspace must remove both, or half a
    // character would stay in the line.
    console.TypeText("giveЖ");
    console.Backspace();
    EXPECT_EQ(console.inputLine(), "give");
    console.TypeText(" Dan 2");
    console.Submit();
    EXPECT_EQ(engine.prefs().GetInt("Dan"), 2);
    EXPECT_TRUE(console.inputLine().empty());
    // Forty commands print more than the console keeps, so the oldest lines must go and the size
    // must end exactly at the limit.
    for (int i = 0; i < 40; ++i) console.Execute("help");
    EXPECT_EQ(console.lines().size(), DevConsole::kMaxLines);
}

// The window's pad hears the words after `pad`; a console without one (a replay's) says so and
// changes nothing.
TEST_F(DevConsoleTest, PadCommandsGoToTheWindowsPad) {
    std::vector<std::vector<std::string>> heard;
    DevConsole withPad{engine, {}, {}, [&heard](const std::vector<std::string>& args) {
                           heard.push_back(args);
                           return std::string("pad answer");
                       }};
    withPad.Execute("pad button south down");
    withPad.Execute("pad");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (std::vector<std::string>{"button", "south", "down"}));
    // A bare pad still reaches the handler, with an empty list, and the handler decides on the
    // answer.
    EXPECT_TRUE(heard[1].empty());
    EXPECT_EQ(withPad.lines().back(), "pad answer");

    console.Execute("pad plug");
    EXPECT_EQ(Last(), "pad: only the desktop window has a virtual gamepad");
}

}  // namespace
}  // namespace gw::desktop
