/*
 * Drives a scheduler with hand-fed seconds and checks when posted work runs: not inside Post, in
 * due order, and not within the Advance that posted it. The task test rests on the same queue: a
 * task created on a scheduler hands its continuations to it, so they wait for an Advance even once
 * the task has settled.
 */
#include <gtest/gtest.h>

#include "engine/services/ServiceScheduler.h"
#include "engine/services/ServiceTask.h"

using namespace gw;

TEST(ServiceScheduler, NeverRunsInsideThePostAndKeepsDueOrder) {
    ServiceScheduler s;
    std::vector<int> ran;
    s.Post(0.5, [&] { ran.push_back(2); });
    s.Post(0, [&] { ran.push_back(1); });
    s.Post(0.5, [&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());
    s.Advance(0.1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    // 0.1 + 0.4 reaches the due time of 0.5. The two entries due together run in posting order, 2
    // before 3.
    s.Advance(0.4);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(ServiceScheduler, WorkPostedWhileRunningWaitsForTheNextAdvance) {
    ServiceScheduler s;
    int depth = 0;
    // The lambda posts itself through the reference capture, so it needs a declared type instead
    // of auto and must stay alive through both Advance calls.
    std::function<void()> chain = [&] {
        ++depth;
        s.Post(0, chain);  // an answer that always asks again must not spin
    };
    s.Post(0, chain);
    s.Advance(0.016);
    EXPECT_EQ(depth, 1);
    s.Advance(0.016);
    EXPECT_EQ(depth, 2);
}

TEST(ServiceScheduler, CancelledWorkNeverRuns) {
    ServiceScheduler s;
    bool ran = false;
    const auto id = s.Post(0.1, [&] { ran = true; });
    EXPECT_TRUE(s.Cancel(id));
    EXPECT_FALSE(s.Cancel(id));
    s.Advance(1);
    EXPECT_FALSE(ran);
}

TEST(ServiceTask, ContinuationsRunLaterEvenOnASettledTask) {
    ServiceScheduler s;
    ServiceTask t = ServiceTask::Create(s);
    int calls = 0;
    t.ContinueWithOnMainThread([&](const ServiceTask& task) {
        ++calls;
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_EQ(task.error(), "boom");
    });
    EXPECT_TRUE(t.Fault("boom"));
    EXPECT_FALSE(t.Complete());  // settles once
    EXPECT_EQ(calls, 0);
    s.Advance(0);
    EXPECT_EQ(calls, 1);
    t.ContinueWithOnMainThread([&](const ServiceTask&) { ++calls; });
    EXPECT_EQ(calls, 1);
    s.Advance(0);
    EXPECT_EQ(calls, 2);
}
