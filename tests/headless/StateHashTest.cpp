#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/OfflineAnalytics.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/TempDir.h"
#include "engine/Transform.h"
#include "headless/HeadlessApp.h"
#include "headless/StateHash.h"
#include "scenes/Game.h"

namespace gw::play {
namespace {

// Two games started alike and run the same number of frames.
struct StateHashTest : ::testing::Test {
    Game a{GameOptions{}};
    Game b{GameOptions{}};
    void SetUp() override {
        for (Game* g : {&a, &b}) {
            ASSERT_TRUE(g->Start("Sandbox"));
            for (int i = 0; i < 30; ++i) g->Tick(1 / 60.f);
        }
    }
};

TEST_F(StateHashTest, GamesThatRanAlikeHashAlike) {
    // Two games in one process live at different addresses: the hash must not see that.
    EXPECT_EQ(HashState(a), HashState(b));
    EXPECT_EQ(HashState(a), HashState(a));
}

TEST_F(StateHashTest, EachPartOfTheStateChangesItsPartOfTheHash) {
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
