/*
 * Checks the helper that game tests drive an engine with. TestRuntime registers and loads a scene,
 * advances it in fixed frames, clicks buttons by path, injects keys and axes, and counts played
 * clips by name. The fixture loads a small canvas for each test, and the results are read back
 * from the engine or from the helper.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "testing/TestRuntime.h"

using namespace gw;

namespace {

struct Clicker : Component {
    GW_COMPONENT(Clicker, Component);

    int clicks = 0;
    // The Button must already be on the object when this runs, which is why the fixture adds it
    // first.
    void Awake() override {
        gameObject().GetComponent<Button>()->onClick().AddListener([this] { ++clicks; });
    }
};

struct TestRuntimeTest : ::testing::Test {
    TestRuntime rt;
    void SetUp() override {
        rt.Register("S", 0, [](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            GameObject& b = canvas.CreateChild("StartGame");
            b.AddComponent<Button>();
            b.AddComponent<Clicker>();
            GameObject& off = canvas.CreateChild("Hidden");
            off.AddComponent<Button>();
            off.SetActive(false);
            canvas.CreateChild("Label");
        });
        rt.Load("S");
    }
};

TEST_F(TestRuntimeTest, ClicksActiveButtonsByPathAndRefusesOthers) {
    EXPECT_TRUE(rt.Click("Canvas/StartGame"));
    EXPECT_EQ(rt.FindComponent<Clicker>()->clicks, 1);
    // Three different refusals: "Hidden" has a button but is inactive, "Label" is active but has
    // no button, and "Nothing" does not exist.
    LogCapture logs;
    EXPECT_FALSE(rt.Click("Canvas/Hidden"));
    EXPECT_FALSE(rt.Click("Canvas/Label"));
    EXPECT_FALSE(rt.Click("Canvas/Nothing"));
    EXPECT_TRUE(logs.Contains("not a button"));
    EXPECT_TRUE(logs.Contains("not an active object"));
}

TEST_F(TestRuntimeTest, AdvancesByFramesOfTheFixedTime) {
    rt.AdvanceSeconds(1.0);
    // 1 s at 60 frames per second. The count is exact, so loading the scene in SetUp must not have
    // used up a frame.
    EXPECT_EQ(rt.engine().time().frameCount, 60u);
    EXPECT_NEAR(rt.engine().time().time, 1.0, 1e-6);
    int frames = 0;
    // The condition turns true on its 11th call, well within the 1 s limit. The next one stays
    // false, so RunUntil gives up after 0.5 s and returns false.
    EXPECT_TRUE(rt.RunUntil([&] { return ++frames > 10; }, 1));
    EXPECT_FALSE(rt.RunUntil([] { return false; }, 0.5));
}

TEST_F(TestRuntimeTest, InjectsKeysAndAxes) {
    rt.PressKey(KeyCode::Space);
    rt.Frame();
    EXPECT_TRUE(rt.engine().input().GetKey(KeyCode::Space));
    rt.ReleaseKey(KeyCode::Space);
    rt.SetAxes(0.5f, -1);
    // Axes are read right after being set, while the key above was read after a frame.
    EXPECT_FLOAT_EQ(rt.engine().input().GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(rt.engine().input().GetAxis("Vertical"), -1);
    rt.ClearAxes();
    EXPECT_FLOAT_EQ(rt.engine().input().GetAxis("Horizontal"), 0);
}

TEST_F(TestRuntimeTest, ReadsTheAudioLog) {
    GameObject& speaker = rt.engine().scenes().activeScene()->CreateObject("speaker");
    AudioSource& src = speaker.AddComponent<AudioSource>();
    auto clip = AudioClip::Create("Click", 0.2f);
    src.PlayOneShot(clip, 1.0f);
    // Muting does not keep a play out of the log, so the second one still counts and the total is
    // 2.
    src.SetMute(true);
    src.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(rt.PlayCount("Click"), 2);
    EXPECT_EQ(rt.PlayCount("Other"), 0);
}

}  // namespace
