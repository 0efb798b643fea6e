// The back key in the real game, after a new game has started: Escape pauses, Escape on the
// pause screen continues, as the desktop window's key list (assets/desktop.json) says.

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/Shortcuts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"

namespace gw::desktop {
namespace {

TEST(BackKeyInGameTest, EscapePausesAndContinues) {
    // The script brings the game from the menu into play, past the map screen and a tutorial if
    // one is up. Its last line demands a time scale of 1, so the Escape checks start from a
    // running game.
    const play::ParseResult parsed = play::ParseScript(R"(ads appopen none
ads interstitial none
until scene == MenuGame within 15
until active StartGame within 2
click StartGame
until scene == Playing within 10
until inactive UiConvertMap within 6
if active TutorialStart then tap 0.5 0.5
until inactive TutorialStart within 1
wait 1
expect timescale == 1
)",
                                                       "back.play");
    ASSERT_TRUE(parsed.ok());
    const Shortcuts shortcuts = Shortcuts::Load(GW_SOURCE_DIR "/assets/desktop.json");
    std::ostringstream out;
    play::ScriptRunner runner({}, out);
    // The checks live in a callback. If it never ran, none of them would fail, so this flag is
    // tested at the end.
    bool checked = false;
    runner.onFinished = [&](Game& game, bool) {
        checked = true;
        Engine& e = game.engine();
        auto seconds = [&](double s) {
            // Adding 0.5 rounds to the nearest whole tick: seconds(1) gives 60.5, cut to 60 ticks
            // of 1/60 s. The ticks go on while the time scale is 0, which the pause screen needs.
            for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game.Tick(1 / 60.0f);
        };
        auto pauseShown = [&] {
            // Looked up afresh on each call, so a screen that is not found counts as not shown and
            // no old pointer is kept.
            const GameObject* p = e.Find("UiPauseGame");
            return p && p->activeInHierarchy();
        };
        EXPECT_TRUE(shortcuts.Press(e, KeyCode::Escape)) << "nothing took the first Escape";
        seconds(1);
        EXPECT_TRUE(pauseShown());
        EXPECT_EQ(e.time().timeScale, 0) << "the first Escape did not pause";
        EXPECT_TRUE(shortcuts.Press(e, KeyCode::Escape)) << "nothing took Escape while paused";
        seconds(1);
        EXPECT_FALSE(pauseShown());
        EXPECT_EQ(e.time().timeScale, 1) << "Escape on the pause screen did not continue";
    };
    // The script's own output is printed on failure, as it tells which step went wrong.
    EXPECT_TRUE(runner.Play(parsed.script)) << out.str();
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace gw::desktop
