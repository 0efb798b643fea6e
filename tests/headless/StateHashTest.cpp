#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "headless/HeadlessApp.h"
#include "headless/StateHash.h"
#include "scenes/Game.h"

namespace gw::play {
namespace {

// A game in the test level after half a second. The game's objects keep singletons, so one game
// at a time runs in a process, as in the runner.
std::unique_ptr<Game> Ran() {
    auto g = std::make_unique<Game>(GameOptions{});
    if (!g->Start("Sandbox")) return nullptr;
    for (int i = 0; i < 30; ++i) g->Tick(1 / 60.f);
    return g;
}

struct StateHashTest : ::testing::Test {
    std::unique_ptr<Game> game = Ran();
    void SetUp() override { ASSERT_NE(game, nullptr); }
};

TEST(StateHashRunsTest, GamesThatRanAlikeHashAlike) {
    // The second game lives at other addresses than the first: the hash must not see that.
    std::unique_ptr<Game> first = Ran();
    ASSERT_NE(first, nullptr);
    const StateHash a = HashState(*first);
    EXPECT_EQ(HashState(*first), a);
    first.reset();
    std::unique_ptr<Game> second = Ran();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(HashState(*second), a);
}

TEST_F(StateHashTest, EachPartOfTheStateChangesItsPartOfTheHash) {
    Game& b = *game;
    const StateHash before = HashState(b);
    GameObject* obj = b.engine().scenes().activeScene()->roots().front().get();
    ASSERT_NE(obj, nullptr);

    obj->transform().SetLocalPosition(obj->transform().localPosition() + Vec3{0, 0.001f, 0});
    StateHash h = HashState(b);
    EXPECT_NE(h.objects, before.objects);
    EXPECT_EQ(h.keys, before.keys);
    EXPECT_NE(h.total, before.total);
    obj->transform().SetLocalPosition(obj->transform().localPosition() - Vec3{0, 0.001f, 0});

    const bool was = obj->activeSelf();
    obj->SetActive(!was);
    EXPECT_NE(HashState(b).objects, before.objects);
    obj->SetActive(was);

    b.engine().prefs().SetInt("Coin", 5);
    h = HashState(b);
    EXPECT_NE(h.keys, before.keys);
    EXPECT_EQ(h.events, before.events);
    // The same value under another type is another state.
    b.engine().prefs().SetFloat("Coin", 5);
    EXPECT_NE(HashState(b).keys, h.keys);
    b.engine().prefs().DeleteKey("Coin");

    ASSERT_NE(b.services().offlineAnalytics(), nullptr);
    b.services().offlineAnalytics()->LogEvent("pickup_Card");
    h = HashState(b);
    EXPECT_NE(h.events, before.events);
    EXPECT_EQ(h.keys, before.keys);
}

TEST(StateHashOptionTest, HashOptionPrintsTheEndStateOfEachPassedScript) {
    test::TempDir dir;
    const std::string good = (dir.path() / "good.play").string();
    const std::string bad = (dir.path() / "bad.play").string();
    std::ofstream(good) << "wait 0.5\nkey tap Space\n";
    std::ofstream(bad) << "expect scene == Playing\n";
    std::ostringstream out, err;
    const std::vector<std::string> args = {"--headless", "--hash", "--scene", "Sandbox",
                                           "--play",     good,     bad,       good};
    EXPECT_EQ(RunHeadless(args, out, err), 1);
    // One line per passed script, and the same script ends in the same state each time.
    std::istringstream lines(out.str());
    std::vector<std::string> hashes;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("hash ")) hashes.push_back(line);
    ASSERT_EQ(hashes.size(), 2u) << out.str();
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_TRUE(hashes[0].starts_with("hash " + good + " ")) << hashes[0];
    EXPECT_NE(hashes[0].find(" objects="), std::string::npos) << hashes[0];
}

}  // namespace
}  // namespace gw::play
