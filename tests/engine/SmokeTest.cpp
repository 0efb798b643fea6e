/*
 * Takes one component through scene load, three frames and destruction, and compares the calls it
 * logged with an exact list. Both the hooks and a sequence write to the same log, so the list also
 * fixes how they interleave.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace gw;

namespace {
struct Counter : Component {
    GW_COMPONENT(Counter, Component);

    std::vector<std::string>* log;
    explicit Counter(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
    Sequence Run() {
        log->push_back("s0");
        co_await WaitForSeconds(0.05);
        log->push_back("s1");
    }
};
}  // namespace

TEST(Smoke, LifecycleAndSequence) {
    Engine e;
    std::vector<std::string> log;
    e.scenes().Register("S", 0, [&](Scene& s) { s.CreateObject("a").AddComponent<Counter>(&log); });
    e.scenes().LoadNow("S");
    Counter* c = e.FindObjectOfType<Counter>();
    ASSERT_NE(c, nullptr);
    c->StartSequence(c->Run());
    e.Tick(0.02f);
    e.Tick(0.02f);
    e.Tick(0.02f);
    e.Destroy(&c->gameObject());
    e.Tick(0.02f);
    // The sequence runs to its first wait at once, so "s0" precedes Start, which waits for a
    // frame. Three ticks make 0.06 s, past the 0.05 s wait, so "s1" follows the third Update. The
    // destroyed object still gets one Update in the last tick.
    std::vector<std::string> want{"Awake",  "OnEnable", "s0",     "Start",     "Update",   "Update",
                                  "Update", "s1",       "Update", "OnDisable", "OnDestroy"};
    EXPECT_EQ(log, want);
}
