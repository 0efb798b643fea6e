/*
 * Checks how scenes are registered, loaded and replaced. The fixture registers three builders;
 * each notes its run in a shared list and creates one object whose component counts wakes and
 * destroys. LoadNow switches scene during the call, while LoadScene and LoadSceneAsync take effect
 * as frames are ticked. The tests read the list and counters to tell when a scene was built, woken
 * and destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace gw;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Counts its Awake and OnDestroy through pointers to the test's own counters, which therefore have
// to outlive the component.
struct Waker : Component {
    GW_COMPONENT(Waker, Component);

    int* wakes;
    int* destroys;
    Waker(int* w, int* d) : wakes(w), destroys(d) {}
    void Awake() override { ++*wakes; }
    void OnDestroy() override { ++*destroys; }
};

// A persistent singleton in the style the game uses: it clears the accessor only if it still
// points at itself.
struct Single : Component {
    GW_COMPONENT(Single, Component);

    static Single* ins;
    void Awake() override {
        // A later copy destroys its own object and returns before touching the accessor, so the
        // first instance stays in charge.
        if (ins && ins != this) {
            engine().Destroy(&gameObject());
            return;
        }
        ins = this;
    }
    void OnDestroy() override {
        if (ins == this) ins = nullptr;
    }
};
Single* Single::ins = nullptr;

struct SceneTest : ::testing::Test {
    // Members are destroyed in reverse order, so the engine goes first and its components can
    // still write to these counters during teardown.
    int wakes = 0;
    int destroys = 0;
    std::vector<std::string> order;  // outlives the engine, whose teardown still writes
    Engine engine;

    void SetUp() override {
        // Registering only stores the builder. Nothing is created until a load runs it, so each
        // test begins without an active scene.
        engine.scenes().Register("Loading", 0, [this](Scene& s) {
            order.push_back("build Loading");
            s.CreateObject("boot").AddComponent<Waker>(&wakes, &destroys);
        });
        engine.scenes().Register("MenuGame", 1, [this](Scene& s) {
            order.push_back("build MenuGame");
            s.CreateObject("menu").AddComponent<Waker>(&wakes, &destroys);
        });
        engine.scenes().Register("Playing", 2, [this](Scene& s) {
            order.push_back("build Playing");
            s.CreateObject("game").AddComponent<Waker>(&wakes, &destroys);
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // Gives an empty string when no scene is active, so the comparisons in the tests do not
    // dereference null.
    std::string Active() const {
        return engine.scenes().activeScene() ? engine.scenes().activeScene()->name() : "";
    }
};

TEST_F(SceneTest, ScenesByNameAndBuildIndex) {
    EXPECT_EQ(engine.scenes().NameOf(0), "Loading");
    EXPECT_EQ(engine.scenes().NameOf(2), "Playing");
    // An index without a scene gives an empty result rather than a name.
    EXPECT_FALSE(engine.scenes().NameOf(7));
    engine.scenes().LoadNow("Loading");
    engine.scenes().LoadScene(2);
    EXPECT_EQ(Active(), "Loading");  // a load asked for happens at the end of the frame
    Frames(1);
    EXPECT_EQ(Active(), "Playing");
    EXPECT_EQ(engine.scenes().activeScene()->buildIndex(), 2);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    engine.scenes().LoadNow("Loading");
    LogCapture logs;
    engine.scenes().LoadScene("Nope");
    auto op = engine.scenes().LoadSceneAsync("Nope");
    Frames(2);
    EXPECT_EQ(Active(), "Loading");
    // An unknown name still returns an operation, and it finishes. Code waiting on isDone() would
    // otherwise wait for ever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(logs.Contains("Nope"));
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    engine.scenes().LoadNow("Loading");
    auto op = engine.scenes().LoadSceneAsync("MenuGame");
    op->SetAllowSceneActivation(false);
    Frames(30);
    // With activation held back, progress stops at 0.9 however many frames pass; the last tenth
    // stands for the activation itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Active(), "Loading");
    // The one wake belongs to the Loading scene.
    EXPECT_EQ(wakes, 1);  // nothing of the menu exists yet
    op->SetAllowSceneActivation(true);
    op->SetAllowSceneActivation(true);  // allowing twice is harmless
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(Active(), "MenuGame");
    Frames(5);
    // The extra frames give a second activation time to show itself. The builder must have run
    // once although activation was allowed twice.
    EXPECT_EQ(std::count(order.begin(), order.end(), "build MenuGame"), 1);
}

TEST_F(SceneTest, PlayingReloadsItselfWithoutWakingUntilActivation) {
    engine.scenes().LoadNow("Playing");
    EXPECT_EQ(wakes, 1);
    auto op = engine.scenes().LoadSceneAsync("Playing");
    op->SetAllowSceneActivation(false);
    Frames(20);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(destroys, 0);
    // The one build is that of the first load. For the reload the builder waits for activation, so
    // two copies of the scene do not exist side by side.
    EXPECT_EQ(std::count(order.begin(), order.end(), "build Playing"), 1);
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_EQ(destroys, 1);  // the old copy went first
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(Active(), "Playing");
}

TEST_F(SceneTest, OldSceneIsDestroyedBeforeTheNewOneWakes) {
    engine.scenes().Register("A", 5, [this](Scene& s) {
        // Each builder has its own local Mark. They are separate types in spite of the shared
        // name: this one reports only its destruction, the other only its waking.
        struct Mark : Component {
            GW_COMPONENT(Mark, Component);

            std::vector<std::string>* o;
            explicit Mark(std::vector<std::string>* x) : o(x) {}
            void OnDestroy() override { o->push_back("A destroyed"); }
        };
        s.CreateObject("a").AddComponent<Mark>(&order);
    });
    engine.scenes().Register("B", 6, [this](Scene& s) {
        struct Mark : Component {
            GW_COMPONENT(Mark, Component);

            std::vector<std::string>* o;
            explicit Mark(std::vector<std::string>* x) : o(x) {}
            void Awake() override { o->push_back("B awake"); }
        };
        s.CreateObject("b").AddComponent<Mark>(&order);
    });
    engine.scenes().LoadNow("A");
    // Empties the list so that it holds nothing but the events of the switch from A to B.
    order.clear();
    engine.scenes().LoadScene("B");
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A destroyed", "B awake"}));
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsAndSingletonsKeepTheFirst) {
    // The accessor is static and is shared by every test in the process, so it is reset before
    // use.
    Single::ins = nullptr;
    engine.scenes().Register("WithSingle", 7, [](Scene& s) {
        GameObject& g = s.CreateObject("Ads");
        g.AddComponent<Single>();
    });
    engine.scenes().LoadNow("WithSingle");
    Single* first = Single::ins;
    ASSERT_NE(first, nullptr);
    // Moves the object into the persistent scene, which is why the load that follows leaves it
    // alive.
    engine.scenes().DontDestroyOnLoad(first->gameObject());
    engine.scenes().LoadScene("WithSingle");  // a second copy arrives and removes itself
    // The second copy is built and woken by the load asked for above, and the further frame leaves
    // time for its removal.
    Frames(2);
    EXPECT_EQ(Single::ins, first);
    EXPECT_EQ(first->gameObject().scene(), &engine.scenes().persistentScene());
    engine.scenes().LoadScene("Loading");
    Frames(1);
    EXPECT_EQ(Single::ins, first);
    EXPECT_NE(engine.Find("Ads"), nullptr);
}

TEST_F(SceneTest, ObjectsCreatedWhileBuildingWakeOnlyAfterTheBuilderReturns) {
    bool awakeDuringBuild = false;
    engine.scenes().Register("Probe", 8, [&](Scene& s) {
        s.CreateObject("w").AddComponent<Waker>(&wakes, &destroys);
        // Read inside the builder, right after the component was added. Had Awake run at that
        // point, wakes would already be 1.
        awakeDuringBuild = wakes > 0;
    });
    engine.scenes().LoadNow("Probe");
    EXPECT_FALSE(awakeDuringBuild);
    EXPECT_EQ(wakes, 1);
}

}  // namespace
