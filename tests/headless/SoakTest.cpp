/*
 * Tests the soak run, which plays the game for a while and fails if objects or running sequences
 * pile up beyond what the game's rules account for. The count tests take a census before and after
 * one legitimate addition and expect the rules to explain all of it. The run tests pass a hook,
 * called after each action, that plants a leak or moves the player away, and then look for the
 * matching text in the report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "headless/HeadlessApp.h"
#include "headless/Soak.h"
#include "level/Map2.h"
#include "mechanisms/GunScript.h"
#include "player/PlayerMovement.h"
#include "scenes/Game.h"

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

struct Forever : Component {
    Sequence Loop() {
        // The loop has no exit, so each start leaves one more sequence running.
        for (;;) co_await WaitForSeconds(1);
    }
};

// A short run in the test level; `leak` runs after every action.
std::string ShortSoak(bool& passed, std::function<void(Game&)> leak = {}) {
    std::ostringstream out;
    SoakOptions o;
    o.minutes = 0.25;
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
