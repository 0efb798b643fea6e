/*
 * Checks the engine's coroutines: when a Sequence starts, waits, resumes, stops and dies with its
 * owner. The Script component supplies small routines that write a tag at each stage, and the
 * tests compare that log after ticking the engine a known number of frames. StartSequence runs a
 * routine at once up to its first wait; after that it moves on through Engine::Tick, or when it is
 * stopped and started again. Game-time and real-time waits are told apart by setting the time
 * scale to 0.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace gw;

namespace {

// Sixty frames make one second, so a wait in seconds times 60 gives the frame counts expected
// below.
constexpr float kDt = 1.0f / 60.0f;

// A component whose routines write what they did into a shared list.
struct Script : Component {
    GW_COMPONENT(Script, Component);

    std::vector<std::string> log;

    // "begin" is written before the wait and "end" after it, so the log shows which side of the
    // wait the routine is on.
    Sequence Timed(double seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("end");
    }
    Sequence Realtime(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real");
    }
    Sequence Steps() {
        log.push_back("a");
        co_await WaitForSeconds(0.1);
        log.push_back("b");
        co_await WaitForSeconds(0.1);
        log.push_back("c");
    }
    Sequence Child() {
        log.push_back("child");
        co_await WaitForSeconds(0.05);
        log.push_back("child done");
    }
    Sequence Parent() {
        log.push_back("parent");
        // The child runs inside this call up to its own first wait, and the parent goes on only
        // once the child has ended.
        co_await Child();
        log.push_back("parent done");
    }
    Sequence NoWait() {
        log.push_back("instant");
        // Without a co_await in the body, co_return is what makes this function a coroutine.
        co_return;
    }
    // Routines that note their tag when their wait ends.
    Sequence After(std::string tag, double seconds) {
        co_await WaitForSeconds(seconds);
        log.push_back(tag);
    }
    // The tag is taken by value so that the coroutine keeps its own copy. A reference to the
    // caller's temporary would be dead by the time the wait ends.
    Sequence AfterReal(std::string tag, double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back(tag);
    }
    Sequence AfterNextFrame(std::string tag) {
        co_await NextFrame();
        log.push_back(tag);
    }
    // The flag is read through the pointer while the routine waits, so it has to outlive the wait.
    Sequence When(std::string tag, const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back(tag);
    }
    Sequence Every(std::string tag, double seconds) {
        // Does not end by itself; it has to be stopped or lose its owner.
        for (;;) {
            co_await WaitForSeconds(seconds);
            log.push_back(tag);
        }
    }
    Sequence Twice(std::string tag) {
        // The two waits differ in length, so a frame count shows which of them woke the routine.
        co_await WaitForSeconds(1.0);
        log.push_back(tag + " 1");
        co_await WaitForSeconds(5.0);
        log.push_back(tag + " 2");
    }
    Sequence ParentOfInstant() {
        co_await NoWait();
        log.push_back("after instant");
        co_await NextFrame();
        log.push_back("next");
    }
};

// Loads one scene holding one Script. The builder fills in the pointer, so it is valid after
// SetUp, and a test that destroys the object must stop using it.
struct Fixture : ::testing::Test {
    Engine engine;
    Script* script = nullptr;

    void SetUp() override {
        engine.scenes().Register(
            "S", 0, [this](Scene& s) { script = &s.CreateObject("obj").AddComponent<Script>(); });
        engine.scenes().LoadNow("S");
    }
    // Ticks first and tests afterwards, so the result counts from 1: a condition that holds after
    // the first frame gives 1. If the limit runs out it gives -1, which no expected frame count
    // matches.
    int FramesUntil(const std::function<bool()>& cond, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            engine.Tick(kDt);
            if (cond()) return i;
        }
        return -1;
    }
    bool Logged(const std::string& s) const {
        return std::find(script->log.begin(), script->log.end(), s) != script->log.end();
    }
};

using SequenceTest = Fixture;

TEST_F(SequenceTest, RunsToItsFirstWaitWhenStarted) {
    script->StartSequence(script->Timed(1.0));
    // No frame has been ticked, so "begin" can only come from StartSequence itself.
    EXPECT_EQ(script->log, std::vector<std::string>{"begin"});
}

TEST_F(SequenceTest, WaitOfOneSecondTakesSixtyFramesAtSixtyHertz) {
    script->StartSequence(script->Timed(1.0));
    // 60 frames of 1/60 s. Rounding in the summed frame times must not push the wake to frame 61.
    EXPECT_EQ(FramesUntil([&] { return Logged("end"); }), 60);
}

TEST_F(SequenceTest, ZeroWaitResumesNextFrameEvenAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        script->log.clear();
        engine.time().timeScale = scale;
        // A wait of zero is over on the next frame without needing game time to advance, so it
        // ends even when the scale is 0.
        script->StartSequence(script->Timed(0.0));
        engine.Tick(kDt);
        EXPECT_TRUE(Logged("end")) << "time scale " << scale;
    }
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    engine.time().timeScale = 0;
    script->StartSequence(script->Timed(0.5));
    script->StartSequence(script->Realtime(0.5));
    // Two seconds of real time pass while game time stands still: four times the real wait, and
    // none of the game one.
    for (int i = 0; i < 120; ++i) engine.Tick(kDt);
    EXPECT_TRUE(Logged("real"));
    EXPECT_FALSE(Logged("end"));
    engine.time().timeScale = 1;
    // The whole half second is still to be waited, 30 frames, so nothing was credited while time
    // was frozen.
    EXPECT_EQ(FramesUntil([&] { return Logged("end"); }), 30);
}

TEST_F(SequenceTest, StoppedSequenceStartedAgainContinuesFromItsWait) {
    Sequence s = script->StartSequence(script->Steps());
    FramesUntil([&] { return Logged("b"); });
    // Stopped inside the second wait, between "b" and "c". The handle is kept because the same
    // sequence is started again below.
    script->StopSequence(s);
    EXPECT_FALSE(s.running());
    for (int i = 0; i < 60; ++i) engine.Tick(kDt);
    EXPECT_FALSE(Logged("c"));
    script->StartSequence(s);
    // No tick lies between the restart and this check: starting again drops the rest of the wait
    // and goes straight on.
    EXPECT_TRUE(Logged("c"));
    EXPECT_EQ(script->log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SequenceTest, CreatedWithoutStartingDoesNothingUntilStarted) {
    Sequence s = script->Steps();
    engine.Tick(kDt);
    // Calling the routine only creates it. Not even the first line of its body runs before
    // StartSequence.
    EXPECT_TRUE(script->log.empty());
    script->StartSequence(s);
    EXPECT_EQ(script->log, std::vector<std::string>{"a"});
}

TEST_F(SequenceTest, WaitsForAnotherSequence) {
    script->StartSequence(script->Parent());
    // One start logs both, since awaiting the child runs it up to its first wait.
    EXPECT_EQ(script->log, (std::vector<std::string>{"parent", "child"}));
    FramesUntil([&] { return Logged("parent done"); });
    EXPECT_EQ(script->log,
              (std::vector<std::string>{"parent", "child", "child done", "parent done"}));
}

TEST_F(SequenceTest, AwaitingASequenceThatEndsAtOnceGoesStraightOn) {
    script->StartSequence(script->ParentOfInstant());
    // Both entries appear before any tick, so awaiting a finished child costs no frame.
    EXPECT_EQ(script->log, (std::vector<std::string>{"instant", "after instant"}));
    engine.Tick(kDt);
    EXPECT_TRUE(Logged("next"));
}

TEST_F(SequenceTest, StopAllStopsEverySequenceOfTheComponent) {
    script->StartSequence(script->Timed(0.1));
    // One sequence waits on game time and the other on real time; stopping all must reach both
    // kinds.
    script->StartSequence(script->Realtime(0.1));
    EXPECT_EQ(script->RunningSequenceCount(), 2);
    script->StopAllSequences();
    // Half a second, well past both waits of 0.1 s.
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_FALSE(Logged("end"));
    EXPECT_FALSE(Logged("real"));
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequencesButDisablingDoesNot) {
    script->StartSequence(script->Timed(0.1));
    script->SetEnabled(false);
    // The component is disabled here and its sequence still finishes.
    FramesUntil([&] { return Logged("end"); }, 30);
    EXPECT_TRUE(Logged("end"));

    script->log.clear();
    // Enabled again, so that in the second half the object's activity is the one thing that
    // changes.
    script->SetEnabled(true);
    script->StartSequence(script->Timed(0.1));
    script->gameObject().SetActive(false);
    // Active again before the next tick: the stop must hold even though the object was off for no
    // whole frame.
    script->gameObject().SetActive(true);
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_FALSE(Logged("end"));
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    script->gameObject().SetActive(false);
    LogCapture logs;
    Sequence s = script->StartSequence(script->Timed(0.0));
    EXPECT_FALSE(s.running());
    // Refused before the body ran, so even "begin" is missing. The handle that comes back is
    // simply not running.
    EXPECT_TRUE(script->log.empty());
    EXPECT_TRUE(logs.Contains("could not start"));
}

TEST_F(SequenceTest, DestroyedOwnersSequencesNeverResume) {
    Sequence s = script->StartSequence(script->Timed(0.1));
    engine.Destroy(&script->gameObject());
    engine.Tick(kDt);
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    // The script is gone with its object, so the checks go through the handle and the engine's
    // count instead of its log.
    EXPECT_FALSE(s.running());
    EXPECT_EQ(engine.sequences().RunningCount(), 0);
}

TEST_F(SequenceTest, SequenceMayRunAnotherObjectsRoutineAndBelongsToTheStarter) {
    Script& other = engine.scenes().activeScene()->CreateObject("other").AddComponent<Script>();
    // `script` owns the routine of `other`: deactivating `other` does not stop it.
    script->StartSequence(other.Timed(0.1));
    other.gameObject().SetActive(false);
    // Searches the other script's log directly, because Logged() looks only at the fixture's own
    // script.
    FramesUntil([&] { return std::count(other.log.begin(), other.log.end(), "end") > 0; }, 30);
    EXPECT_EQ(other.log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(SequenceTest, AnotherObjectsRoutineEndsWhenThatObjectIsDestroyed) {
    Script& other = engine.scenes().activeScene()->CreateObject("other").AddComponent<Script>();
    // The routine reads `other`: once it is gone, resuming it would read a destroyed object.
    Sequence s = script->StartSequence(other.Timed(0.1));
    engine.Destroy(&other.gameObject());
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_FALSE(s.running());
    // The count covers the whole engine: the sequence has been removed, not merely left asleep.
    EXPECT_EQ(engine.sequences().RunningCount(), 0);
    // The starter runs on, and so do its own routines.
    Sequence mine = script->StartSequence(script->Timed(0.1));
    FramesUntil([&] { return Logged("end"); }, 30);
    EXPECT_TRUE(Logged("end"));
}

TEST_F(SequenceTest, SceneUnloadEndsEverythingItStarted) {
    script->StartSequence(script->Timed(1.0));
    engine.scenes().LoadScene("S");
    engine.Tick(kDt);
    // Reloading S creates a new Script that starts nothing, so a count of 0 means the old scene's
    // sequence went with it.
    EXPECT_EQ(engine.sequences().RunningCount(), 0);
}

}  // namespace

namespace {

// Whatever they wait for, the sequences that wake in one frame go on in the order they started.
TEST_F(SequenceTest, SequencesWakingInOneFrameResumeInTheOrderTheyStarted) {
    bool flag = false;
    script->StartSequence(script->After("a", 0.5));
    script->StartSequence(script->AfterReal("b", 0.3));
    script->StartSequence(script->When("c", &flag));
    script->StartSequence(script->After("d", 0.1));
    script->StartSequence(script->AfterNextFrame("e"));
    script->StartSequence(script->After("f", 0.0));
    script->StartSequence(script->AfterReal("g", 0.1));
    script->StartSequence(script->After("h", 0.2));
    // Set after all eight have started and before the tick, so the condition comes true in the
    // same frame as the timed waits.
    flag = true;
    // One long frame of 1 s outlasts the longest wait, 0.5 s, so all eight wake together. Sorted
    // by due time, "a" would come after "d" and not first.
    engine.Tick(1.0f);
    EXPECT_EQ(script->log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
}

// One stopped across a frame leaves the list and joins its end when started again; one stopped
// and started again between two frames keeps its place.
TEST_F(SequenceTest, ASequenceStartedAgainAfterAFrameResumesAfterTheOthers) {
    Sequence a = script->StartSequence(script->Every("a", 0.1));
    Sequence b = script->StartSequence(script->Every("b", 0.1));
    script->StartSequence(script->Every("c", 0.1));
    engine.Tick(kDt);
    script->StopSequence(a);
    // This tick between stop and start is what costs "a" its place. "b" is stopped and started
    // with no tick in between and keeps its own.
    engine.Tick(kDt);
    script->StartSequence(a);  // goes on after its wait at once: "a"
    script->StopSequence(b);
    script->StartSequence(b);  // "b"
    EXPECT_EQ(script->log, (std::vector<std::string>{"a", "b"}));
    script->log.clear();
    // One second covers ten waits of 0.1 s, yet each routine logs once, because its next wait
    // begins only when it resumes.
    engine.Tick(1.0f);
    EXPECT_EQ(script->log, (std::vector<std::string>{"b", "c", "a"}));
}

// The wait a sequence was stopped in is over for it once it started again: it wakes at the end of
// its new wait, once.
TEST_F(SequenceTest, AWaitLeftByStoppingWakesNothing) {
    Sequence x = script->StartSequence(script->Twice("x"));
    engine.Tick(kDt);
    script->StopSequence(x);
    script->StartSequence(x);  // past the first wait: now 5 s from here
    EXPECT_EQ(script->log, (std::vector<std::string>{"x 1"}));
    const int frames = FramesUntil([&] { return script->log.size() > 1; });
    // 5 s at 60 frames a second. Had the abandoned 1 s wait still been live, it would have woken
    // the routine after about 59 frames.
    EXPECT_EQ(frames, 300);
    // A long frame on top, to show that no leftover wait adds another entry after the routine has
    // ended.
    engine.Tick(10.0f);
    EXPECT_EQ(script->log, (std::vector<std::string>{"x 1", "x 2"}));
}

}  // namespace
