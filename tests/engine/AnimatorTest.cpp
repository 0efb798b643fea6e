/*
 * Steps an Animator through Engine ticks of a sixtieth of a second and checks the state it is in,
 * the time spent there and the events that fired. The tests add states, transitions and events
 * after the scene is loaded, then drive them with Play or SetInteger. The first state added is the
 * one the machine starts in. A changed parameter has its effect at the next tick, so the checks on
 * it follow a step of time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"

using namespace gw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AnimWorld {
    Engine e;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
    AnimWorld() {
        e.scenes().Register("S", 0, [this](Scene& s) {
            obj = &s.CreateObject("door");
            anim = &obj->AddComponent<Animator>();
        });
        e.scenes().LoadNow("S");
    }
    void Seconds(float s) {
        // Rounds to the nearest frame, so 0.5 gives 30 ticks; plain truncation could lose one when
        // the division lands just under a whole number.
        const int frames = static_cast<int>(s / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) e.Tick(kFrame);
    }
};

}  // namespace

TEST(Animator, StatusLeadsToMappedStatesInTheSameFrame) {
    AnimWorld w;
    w.anim->AddState("Closed");
    w.anim->AddState("Open", 1.0f);
    w.anim->MapStatus(1, "Open");
    w.anim->MapStatus(2, "Closed");
    EXPECT_EQ(w.anim->currentStateName(), "Closed");
    EXPECT_EQ(w.anim->GetInteger("status"), 0);

    w.anim->SetInteger("status", 1);
    EXPECT_EQ(w.anim->currentStateName(), "Closed");  // the machine moves at its step
    w.e.Tick(kFrame);
    EXPECT_EQ(w.anim->currentStateName(), "Open");
    // The entry tick already counted towards the state's time, so 30 more ticks make 31 frames,
    // about 0.517 seconds.
    w.Seconds(0.5f);
    // Holding the status does not restart the state.
    EXPECT_NEAR(w.anim->stateTime(), 0.5f + kFrame, 1e-4f);
    w.anim->SetInteger("status", 2);
    w.e.Tick(kFrame);
    EXPECT_TRUE(w.anim->IsInState("Closed"));
}

// Transitions are weighed again after whatever could make one apply: a state entered by other
// means, a transition or a state added later, a parameter changed and changed back.
TEST(Animator, TransitionsFollowEveryChangeAfterAQuietSpell) {
    AnimWorld w;
    w.anim->AddState("Idle");
    w.anim->AddState("Press", 0.5f);
    w.anim->AddState("Pressed");
    w.anim->AddParameter("status", 1);
    // This transition applies only from Idle, and the parameter starts at 1, so the machine moves
    // to Press without any SetInteger.
    w.anim->AddTransition("Press", "status", 1, "Idle");
    w.Seconds(0.1f);
    EXPECT_TRUE(w.anim->IsInState("Press"));
    w.Seconds(0.1f);
    w.anim->Play("Idle");  // the parameter still says 1: back into "Press" at the next step
    w.Seconds(kFrame);
    EXPECT_TRUE(w.anim->IsInState("Press"));

    w.anim->SetInteger("status", 2);
    w.Seconds(0.1f);
    // With no source state given, it applies from Press and, further down, from Pressed too.
    w.anim->AddTransition("Late", "status", 2);
    w.Seconds(0.1f);
    EXPECT_TRUE(w.anim->IsInState("Press"));  // no such state yet
    w.anim->AddState("Late");
    w.Seconds(kFrame);
    EXPECT_TRUE(w.anim->IsInState("Late"));

    w.anim->Play("Pressed");
    w.Seconds(0.1f);
    EXPECT_TRUE(w.anim->IsInState("Late"));
    // The value ends where it was at the last tick; the change there and back must not hide the
    // transition.
    w.anim->SetInteger("status", 3);
    w.anim->SetInteger("status", 2);
    w.anim->Play("Pressed");
    w.Seconds(kFrame);
    EXPECT_TRUE(w.anim->IsInState("Late"));
}

TEST(Animator, StateEventsFireOnceAtTheirTime) {
    AnimWorld w;
    std::vector<std::string> log;
    w.anim->AddState("Idle");
    w.anim->AddState("Press", 1.0f);
    w.anim->AddStateEvent("Press", 0.0f, [&] { log.push_back("enter"); });
    w.anim->AddStateEvent("Press", 1.0f, [&] { log.push_back("end"); });
    w.anim->AddStateEvent("Press", 0.5f, [&] { log.push_back("half"); });
    w.anim->Play("Press");
    w.Seconds(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    w.Seconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "half"}));
    // Time stops at the state's length of 1, so running on to 2.75 seconds neither repeats an
    // event nor passes normalized time 1.
    w.Seconds(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "half", "end"}));
    EXPECT_FLOAT_EQ(w.anim->normalizedTime(), 1.0f);
}

TEST(Animator, LoopingStatesRepeatTheirEventsAndEndsGoOn) {
    AnimWorld w;
    int beats = 0;
    bool landed = false;
    w.anim->AddState("Idle");
    w.anim->AddState("Walk", 0.5f, true);
    w.anim->AddState("Fire", 0.25f);
    w.anim->SetNextState("Fire", "Idle");
    w.anim->AddStateEvent("Walk", 0.25f, [&] { ++beats; });
    w.anim->AddStateEvent("Idle", 0.0f, [&] { landed = true; });
    w.anim->Play("Walk");
    w.Seconds(2.0f);
    // Four rounds of 0.5 seconds pass the event once each: at 0.25, 0.75, 1.25 and 1.75.
    EXPECT_EQ(beats, 4);
    w.anim->Play("Fire");
    // Fire is over after 0.25 seconds, and the rest runs in Idle, whose event at time 0 fires on
    // entry.
    w.Seconds(0.5f);
    EXPECT_EQ(w.anim->currentStateName(), "Idle");
    EXPECT_TRUE(landed);
}

TEST(Animator, EventThatChangesStateStopsTheRest) {
    AnimWorld w;
    std::vector<std::string> log;
    w.anim->AddState("A", 1.0f);
    w.anim->AddState("B", 1.0f);
    w.anim->AddStateEvent("A", 0.1f, [&] {
        log.push_back("a1");
        w.anim->Play("B");
    });
    // Due at the same time as the first event, but A has been left by then.
    w.anim->AddStateEvent("A", 0.1f, [&] { log.push_back("a2"); });
    w.Seconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(w.anim->currentStateName(), "B");
}

TEST(Animator, DoesNotAdvanceWhileInactiveOrAtTimeScaleZero) {
    AnimWorld w;
    w.anim->AddState("Run", 10.0f);
    w.Seconds(0.5f);
    w.e.time().timeScale = 0;
    w.Seconds(0.5f);
    w.e.time().timeScale = 1;
    w.obj->SetActive(false);
    w.Seconds(0.5f);
    w.obj->SetActive(true);
    // Of the 1.5 seconds ticked, only the first half second counts.
    EXPECT_NEAR(w.anim->stateTime(), 0.5f, 1e-3f);
}

TEST(Animator, BadNamesAreLoggedAndSkipped) {
    AnimWorld w;
    LogCapture capture;
    w.anim->AddState("Idle");
    w.anim->Play("Nope");
    w.anim->SetInteger("speed", 3);
    // No parameter called speed was added, so the write is dropped and the read gives 0.
    EXPECT_EQ(w.anim->GetInteger("speed"), 0);
    w.anim->AddTransition("Missing", "status", 1);
    w.anim->SetInteger("status", 1);
    w.e.Tick(kFrame);
    EXPECT_EQ(w.anim->currentStateName(), "Idle");
    EXPECT_GE(capture.Lines().size(), 3u);
}
