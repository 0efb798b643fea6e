#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/RandomMovement.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/motion/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "headless/HeadlessApp.h"
#include "headless/Soak.h"
#include "level/Map2.h"
#include "mechanisms/GunScript.h"
#include "player/PlayerMovement.h"
#include "scenes/Game.h"
#include "ui/UiManager.h"

namespace gw::play {
namespace {

TEST(SoakCountsTest, AShelfBookIsCountedAsTheGameRulesAddIt) {
    Game game{GameOptions{}};
    game.engine().prefs().SetInt("PointLoadChapter", 4);
    ASSERT_TRUE(game.Start("Playing"));
    game.Tick(1 / 60.f);
    Map2* map = game.engine().FindObjectOfType<Map2>(true);
    ASSERT_NE(map, nullptr);
    const SoakCounts before = CountForSoak(game);
    ASSERT_FALSE(map->ViTri1.empty());
    ASSERT_NE(map->ViTri1.front(), nullptr);
    ASSERT_NE(map->MakeShelfBook(1, *map->ViTri1.front()), nullptr);
    const SoakCounts after = CountForSoak(game);
    EXPECT_GT(after.objects, before.objects);
    // Whatever was added has to be ruled: if the book brought 3 objects, ruled would have to rise
    // by 3 too, leaving the unruled count where it was.
    EXPECT_EQ(after.ruled - before.ruled, after.objects - before.objects);
    EXPECT_EQ(after.unruled(), before.unruled());
}

TEST(SoakCountsTest, AGalleryShotsBulletIsCountedAsTheGameRulesAddIt) {
    Game game{GameOptions{}};
    game.engine().prefs().SetInt("PointLoadChapter", 10);
    ASSERT_TRUE(game.Start("Playing"));
    for (int i = 0; i < 10; ++i) game.Tick(1 / 60.f);
    GunScript* gun = game.engine().FindObjectOfType<GunScript>();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->BulletFire, nullptr) << "the first bullet is made at the start";
    const SoakCounts before = CountForSoak(game);
    gun->Btn_Fire();
    // The next bullet is made 1.5 s after the shot.
    for (int i = 0; i < 120; ++i) game.Tick(1 / 60.f);
    const SoakCounts after = CountForSoak(game);
    EXPECT_GT(after.objects, before.objects);
    EXPECT_EQ(after.ruled - before.ruled, after.objects - before.objects);
    EXPECT_EQ(after.unruled(), before.unruled());
}

// Chapter two's library robot mumbles for as long as it patrols: a loop that lasts, counted
// apart from the sequences that may not grow.
TEST(SoakCountsTest, APatrollingRobotsMumbleIsAStateThatLasts) {
    Game game{GameOptions{}};
    game.engine().prefs().SetInt("PointLoadChapter", 4);
    ASSERT_TRUE(game.Start("Playing"));
    game.Tick(1 / 60.f);
    RandomMovement* robot = game.engine().FindObjectOfType<RandomMovement>();
    ASSERT_NE(robot, nullptr);
    robot->SetRun(false);
    // The mumble ends at its next wake, at most 2 s on.
    for (int i = 0; i < 180; ++i) game.Tick(1 / 60.f);
    ASSERT_FALSE(robot->RunAudio.running());
    const SoakCounts still = CountForSoak(game);
    robot->SetRun(true);
    ASSERT_TRUE(robot->RunAudio.running());
    const SoakCounts patrolling = CountForSoak(game);
    EXPECT_EQ(patrolling.sequences - still.sequences, 1);
    EXPECT_EQ(patrolling.lastingSequences - still.lastingSequences, 1);
    EXPECT_EQ(patrolling.growingSequences(), still.growingSequences());
}

struct Forever : Component {
    GW_COMPONENT(Forever, Component);

    Sequence Loop() {
        // The loop has no exit, so each start leaves one more sequence running.
        for (;;) co_await WaitForSeconds(1);
    }
};

// A short run in the test level; `leak` runs after every action.
std::string ShortSoak(bool& passed, std::function<void(Game&)> leak = {}, double minutes = 0.25) {
    std::ostringstream out;
    SoakOptions o;
    o.minutes = minutes;
    o.warmupSeconds = 3;
    o.settleSeconds = 1;
    o.afterAction = std::move(leak);
    passed = Soak(o, out).Run();
    return out.str();
}

TEST(SoakTest, AQuietRunPassesAndALeakFailsIt) {
    bool passed = false;
    std::string out = ShortSoak(passed);
    EXPECT_TRUE(passed) << out;
    EXPECT_NE(out.find("PASS soak-sandbox"), std::string::npos) << out;

    out =
        ShortSoak(passed, [](Game& g) { g.engine().scenes().activeScene()->CreateObject("Leak"); });
    EXPECT_FALSE(passed) << out;
    EXPECT_NE(out.find("more objects than the game's rules account for"), std::string::npos) << out;

    // One holder, made at the first action, starts another endless sequence after each one.
    out = ShortSoak(passed, [](Game& g) {
        // Reusing one holder keeps the object count from growing with each action, so the sequence
        // check alone has to catch this leak; the last expectation makes sure of that.
        GameObject* holder = g.engine().Find("Holder");
        if (!holder) holder = &g.engine().scenes().activeScene()->CreateObject("Holder");
        Forever* f = holder->GetComponent<Forever>();
        if (!f) f = &holder->AddComponent<Forever>();
        f->StartSequence(f->Loop());
    });
    EXPECT_FALSE(passed) << out;
    EXPECT_NE(out.find("more running sequences"), std::string::npos) << out;
    EXPECT_EQ(out.find("more objects"), std::string::npos) << out;
}

struct LoadLater : Component {
    GW_COMPONENT(LoadLater, Component);

    Sequence Load() {
        co_await WaitForSecondsRealtime(1);
        engine().scenes().LoadScene("Sandbox");
    }
};

// The last action started a scene load that lands while the game settles for the end's count:
// the new scene gets its warm-up and its counts, and the run passes.
TEST(SoakTest, ASceneLoadLandingInTheLastSettleIsWaitedOut) {
    std::ostringstream out;
    SoakOptions o;
    o.minutes = 0.25;
    o.warmupSeconds = 3;
    o.settleSeconds = 2;
    bool planted = false;
    o.beforeSettle = [&planted](Game& g, bool atEnd) {
        if (!atEnd || planted) return;
        planted = true;
        LoadLater& later =
            g.engine().scenes().activeScene()->CreateObject("LoadLater").AddComponent<LoadLater>();
        later.StartSequence(later.Load());
    };
    const bool passed = Soak(o, out).Run();
    EXPECT_TRUE(planted);
    EXPECT_TRUE(passed) << out.str();
    EXPECT_NE(out.str().find(" 1 scene loads,"), std::string::npos) << out.str();
}

// An endless tween started during play (a light that pulses from now on) is a state that lasts,
// not growth; a second one on the same thing is.
TEST(SoakTest, OneEndlessTweenPerThingIsAStateThatLastsAndASecondIsGrowth) {
    for (const int planted : {1, 2}) {
        SCOPED_TRACE(planted);
        bool passed = false;
        int actions = 0;
        const std::string out = ShortSoak(passed, [&](Game& g) {
            if (++actions != 10) return;
            PlayerMovement* player = g.engine().FindObjectOfType<PlayerMovement>();
            ASSERT_NE(player, nullptr);
            for (int i = 0; i < planted; ++i)
                g.engine()
                    .ModuleOrCreate<TweenEngine>()
                    .Value(*player, 0, 1, 1, [](float) {})
                    .SetLoops(-1, LoopType::Yoyo);
        });
        EXPECT_NE(out.find("    endless, one per target        0 ->       1\n"), std::string::npos)
            << out;
        if (planted == 1) {
            EXPECT_TRUE(passed) << out;
        } else {
            EXPECT_FALSE(passed) << out;
            EXPECT_NE(out.find("FAIL 1 more tweens\n"), std::string::npos) << out;
            EXPECT_NE(out.find(", endless: 0 -> 2\n"), std::string::npos) << out;
        }
    }
}

// The spot at x 100, z 100 lies outside the test room. The report has to give the place with one
// decimal and name the last area the player was inside.
TEST(SoakTest, LeavingTheLevelFailsTheRunAndSaysWhere) {
    bool passed = true;
    const std::string out = ShortSoak(passed, [](Game& g) {
        if (PlayerMovement* player = g.engine().FindObjectOfType<PlayerMovement>())
            player->transform().SetPosition({100, 0.1f, 100});
    });
    EXPECT_FALSE(passed) << out;
    EXPECT_NE(out.find("FAIL the player left the level at"), std::string::npos) << out;
    EXPECT_NE(out.find("(100.0, "), std::string::npos) << out;
    EXPECT_NE(out.find("(last inside: the test room)"), std::string::npos) << out;
}

// The planted freeze: a few actions in, the time stops and every screen goes, so that nothing a
// press reaches can set the game going again.
TEST(SoakTest, AFreezeWithNoScreenToResumeTheGameFailsTheRunAndSaysWhere) {
    bool passed = true;
    int actions = 0;
    const std::string out = ShortSoak(
        passed,
        [&actions](Game& g) {
            if (++actions != 5) return;
            g.engine().time().timeScale = 0;
            for (Canvas* canvas : g.engine().FindObjectsOfType<Canvas>())
                canvas->gameObject().SetActive(false);
        },
        1);
    EXPECT_FALSE(passed) << out;
    EXPECT_NE(out.find("FAIL the game froze at "), std::string::npos) << out;
    EXPECT_NE(out.find(" s, 30 s of it with no pause screen, popup, advertisement or other screen "
                       "shown that can resume it\n"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("  where it stands: Sandbox, save point 0 (chapter from 0), the player at ("),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("  last done: "), std::string::npos) << out;
    EXPECT_NE(out.find("  a press reaches: no button\n"), std::string::npos) << out;
    // The run stops there: it is not also counted for growth.
    EXPECT_EQ(out.find("counts in"), std::string::npos) << out;
}

// The pause screen, shown again after every action with the time stopped: a screen that can
// resume the game is there all along, so it is no freeze; but no count can ever be taken in a
// running game, and the run says the game is stuck, and behind what.
TEST(SoakTest, AGamePausedAtEveryCountIsStuckAndNotFrozen) {
    bool passed = true;
    const std::string out = ShortSoak(passed, [](Game& g) {
        UiManager* ui = UiManager::ins;
        // Once the start's fade (which covers every screen) is gone.
        if (!ui || !ui->UiPauseGame || (ui->UiConvertMap && ui->UiConvertMap->activeInHierarchy()))
            return;
        // Only the continue: the home button would leave the test level.
        if (GameObject* home = g.engine().Find("Btn_Home")) home->SetActive(false);
        ui->SetPauseGame(true);
        g.engine().time().timeScale = 0;
    });
    EXPECT_FALSE(passed) << out;
    EXPECT_NE(out.find("FAIL the game is stuck: paused (time scale 0) at every count from "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(", behind the pause screen"), std::string::npos) << out;
    EXPECT_EQ(out.find("froze"), std::string::npos) << out;
    EXPECT_EQ(out.find("kept changing"), std::string::npos) << out;
}

// Numbers out of range, a word and an empty argument are refused alike, with exit code 2.
TEST(SoakTest, BadStartsAreRefused) {
    for (const char* start : {"11", "-1", "x", ""}) {
        std::ostringstream out, err;
        const std::vector<std::string> args = {"--headless", "--soak", start};
        EXPECT_EQ(RunHeadless(args, out, err), 2) << start;
    }
}

}  // namespace
}  // namespace gw::play
