/*
 * Runs a whole Engine over small scenes built in lambdas and checks when component hooks fire and
 * in what order. Helper components append "id.hook" strings to a log held by the fixture, or keep
 * a count or a flag, and each test compares these after loading, ticking or switching objects on
 * and off. Awake and OnEnable have already run when a load returns, while Start waits for the next
 * Tick, so tests about later hooks clear the log first. The remaining tests cover destruction,
 * fixed steps, instantiation and lookup.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace gw;

namespace {

// Shorter than the 0.02 s physics step, so some frames pass without a FixedUpdate: 60 frames of
// this length hold about 50 steps.
constexpr float kDt = 1.0f / 60.0f;

// Writes one entry per hook, so a single vector comparison checks order, count and absence
// together. The log is borrowed and must outlive the component.
struct Recorder : Component {
    GW_COMPONENT(Recorder, Component);

    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Add(const char* hook) { log->push_back(id + "." + hook); }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
};

// Sees whether another object exists during its own Awake.
struct Peeker : Component {
    GW_COMPONENT(Peeker, Component);

    bool sawOther = false;
    void Awake() override { sawOther = gameObject().scene()->Find("second") != nullptr; }
};

// Counts physics steps, and also serves as the type looked up in FindByNamePathAndType.
struct Counts : Component {
    GW_COMPONENT(Counts, Component);

    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

// Hears the application's pause and resume; a module's hook writes to the same log.
struct PauseHearer : Component {
    GW_COMPONENT(PauseHearer, Component);

    std::vector<std::string>* log;
    std::string id;
    PauseHearer(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void OnApplicationPause(bool paused) override {
        log->push_back(id + (paused ? ".paused" : ".resumed"));
    }
};

struct PauseModule : EngineModule {
    std::vector<std::string>* log;
    explicit PauseModule(std::vector<std::string>* l) : log(l) {}
    void ApplicationPaused(bool paused) override {
        log->push_back(paused ? "module.paused" : "module.resumed");
    }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;

    // Registers the builder as scene "S" and loads it at once, without a Tick. The active scene is
    // dereferenced unchecked, so the load has to succeed.
    Scene& Load(std::function<void(Scene&)> builder) {
        engine.scenes().Register("S", 0, std::move(builder));
        engine.scenes().LoadNow("S");
        return *engine.scenes().activeScene();
    }
};

TEST_F(LifecycleTest, HooksRunInTheEngineOrder) {
    Load([&](Scene& s) { s.CreateObject("a").AddComponent<Recorder>(&log, "a"); });
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    // Exactly one physics step long, so FixedUpdate is expected once, between Start and Update.
    engine.Tick(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, PauseReachesEnabledComponentsThenModules) {
    engine.AddModule<PauseModule>(&log);
    Load([&](Scene& s) {
        GameObject& a = s.CreateObject("a");
        a.AddComponent<PauseHearer>(&log, "a");
        a.CreateChild("child").AddComponent<PauseHearer>(&log, "child");
        GameObject& off = s.CreateObject("off");
        off.AddComponent<PauseHearer>(&log, "off");
        // Switched off on the object, whereas "disabled" below is switched off on the component;
        // either one is enough to miss the pause.
        off.SetActive(false);
        s.CreateObject("disabled").AddComponent<PauseHearer>(&log, "disabled").SetEnabled(false);
        s.CreateObject("kept").AddComponent<PauseHearer>(&log, "kept");
    });
    // Taken out of the scene's lifetime, the object must still be reached, and it is expected
    // after the scene's own objects.
    engine.scenes().DontDestroyOnLoad(*engine.Find("kept"));
    engine.Tick(kDt);
    EXPECT_FALSE(engine.applicationPaused());
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"a.paused", "child.paused", "kept.paused",
                                             "module.paused"}));
    log.clear();
    engine.SetApplicationPaused(true);  // focus loss and minimising: one pause
    EXPECT_TRUE(log.empty());
    engine.SetApplicationPaused(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.resumed", "child.resumed", "kept.resumed",
                                             "module.resumed"}));
}

TEST_F(LifecycleTest, EveryObjectOfASceneExistsBeforeTheFirstAwake) {
    Peeker* p = nullptr;
    Load([&](Scene& s) {
        p = &s.CreateObject("first").AddComponent<Peeker>();
        // Created after the Peeker was added: if AddComponent ran Awake straight away during a
        // load, Find would return null here and sawOther would stay false.
        s.CreateObject("second");
    });
    EXPECT_TRUE(p->sawOther);
}

TEST_F(LifecycleTest, ActivationDuringAFrameJoinsAtTheNextOne) {
    // The scene is loaded empty, so everything below happens on a running scene, outside the
    // builder.
    Scene& s = Load([](Scene&) {});
    GameObject& o = s.CreateObject("late");
    o.SetActive(false);
    o.AddComponent<Recorder>(&log, "late");
    EXPECT_TRUE(log.empty());  // inactive: not awake yet
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    engine.Tick(kDt);
    // Only the first entry is compared, because whether a FixedUpdate follows depends on where the
    // physics step falls.
    EXPECT_EQ(log.front(), "late.Start");
}

// OnEnable needs both the component enabled and its object active. Of the four switches only the
// first and the last change that combined state, so just two entries appear, and Awake is not
// among them.
TEST_F(LifecycleTest, DisableAndDeactivateRunOnDisableOnceAndAwakeOnlyOnce) {
    Recorder* r = nullptr;
    Scene& s =
        Load([&](Scene& sc) { r = &sc.CreateObject("a").AddComponent<Recorder>(&log, "a"); });
    (void)s;
    engine.Tick(kDt);
    log.clear();
    r->SetEnabled(false);
    r->gameObject().SetActive(false);  // already disabled: no second OnDisable
    r->gameObject().SetActive(true);   // still disabled: no OnEnable
    r->SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    log.clear();
    // Two ticks of 1/60 s make 0.033 s, which is past the 0.02 s step, so this frame holds a
    // FixedUpdate for front() to find.
    engine.Tick(kDt);
    // Start ran before and never again.
    EXPECT_EQ(log.front(), "a.FixedUpdate");
}

TEST_F(LifecycleTest, ChildFollowsParentActivation) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    Load([&](Scene& sc) {
        parent = &sc.CreateObject("p");
        child = &parent->CreateChild("c");
        child->AddComponent<Recorder>(&log, "c");
    });
    log.clear();
    parent->SetActive(false);
    // The child's own flag stays set while its parent is off. That is why it comes back by itself
    // when the parent is switched on again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject* a = nullptr;
    GameObject* hidden = nullptr;
    Load([&](Scene& sc) {
        a = &sc.CreateObject("a");
        a->AddComponent<Recorder>(&log, "a");
        hidden = &sc.CreateObject("hidden");
        hidden->SetActive(false);
    });
    log.clear();
    // No Tick follows: OnDisable has to run inside SetParent, as the new ancestor is already
    // inactive.
    a->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Recorder* r = nullptr;
    Load([&](Scene& sc) { r = &sc.CreateObject("a").AddComponent<Recorder>(&log, "a"); });
    engine.Tick(kDt);
    // The raw pointer dangles once the object is destroyed, so the test asks the Ref, which then
    // reads as null.
    Ref<Recorder> ref(r);
    engine.Destroy(&r->gameObject());
    EXPECT_TRUE(ref);
    log.clear();
    // The doomed object still gets a full frame of updates. Only then do OnDisable and OnDestroy
    // run, in that order.
    engine.Tick(kDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate",
                                             "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInGameTime) {
    GameObject* o = nullptr;
    Load([&](Scene& sc) { o = &sc.CreateObject("a"); });
    Ref<GameObject> ref(o);
    engine.Destroy(o, 0.5f);
    int frames = 0;
    // 0.5 s at 1/60 s a frame is 30 frames. The limit of 100 ends the loop if the object is never
    // destroyed.
    while (ref && frames < 100) {
        engine.Tick(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

TEST_F(LifecycleTest, PhysicsStepsPerFrameFollowGameTime) {
    Counts* c = nullptr;
    Load([&](Scene& sc) { c = &sc.CreateObject("a").AddComponent<Counts>(); });
    struct Case {
        float dt;
        float scale;
        int frames;
        int steps;
    };
    // Expected steps are game time divided by 0.02 s: 60 frames of 1/60 s at half scale make 0.5
    // s, so 25 steps, and the capped long frame gives 0.333 / 0.02 = 16 whole steps.
    const Case cases[] = {
        {1.0f / 60, 1, 60, 50},  // 1 s of game time
        {1.0f / 30, 1, 30, 50},    {1.0f / 144, 1, 144, 50},
        {1.0f / 60, 0.5f, 60, 25}, {1.0f / 60, 0, 60, 0},  // paused: no step
        {1.0f, 1, 1, 16},  // a long frame is capped at a third of a second
    };
    for (const Case& k : cases) {
        engine.time().timeScale = k.scale;
        engine.Tick(0);  // let pending starts run
        // Reset after the empty tick, so that only the steps of this case's own frames are
        // counted.
        c->fixed = 0;
        for (int i = 0; i < k.frames; ++i) engine.Tick(k.dt);
        // A part of a step left over from earlier frames can move the count by one, hence the
        // tolerance.
        EXPECT_NEAR(c->fixed, k.steps, 1) << "dt " << k.dt << " scale " << k.scale;
    }
}

// deltaTime is switched to the fixed step while FixedUpdate runs and must be back at the frame's
// own length after the tick, so code reading it works in either hook.
TEST_F(LifecycleTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    struct Probe : Component {
        GW_COMPONENT(Probe, Component);

        float seen = 0;
        void FixedUpdate() override { seen = engine().time().deltaTime; }
    };
    Probe* p = nullptr;
    Load([&](Scene& sc) { p = &sc.CreateObject("a").AddComponent<Probe>(); });
    // Five frames make 0.083 s, enough for several physics steps, so the probe is sure to have
    // run.
    for (int i = 0; i < 5; ++i) engine.Tick(kDt);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, kDt);
}

TEST_F(LifecycleTest, InstantiateBuildsAFreshCopyEachTime) {
    Scene& s = Load([](Scene&) {});
    // A prefab is a function that builds a new object tree, so two instances share no objects.
    Prefab bullet = [] {
        auto o = GameObject::Create("Bullet");
        o->CreateChild("Trail");
        return o;
    };
    GameObject* a = engine.Instantiate(bullet, Vec3{1, 2, 3}, Quat{1, 0, 0, 0});
    GameObject* b = engine.Instantiate(bullet);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_NE(a->FindChild("Trail"), nullptr);
    // Both copies became roots of the active scene. Their "Trail" children are not counted.
    EXPECT_EQ(s.roots().size(), 2u);
}

TEST_F(LifecycleTest, FindByNamePathAndType) {
    Load([&](Scene& sc) {
        GameObject& canvas = sc.CreateObject("Canvas");
        GameObject& panel = canvas.CreateChild("Panel");
        panel.CreateChild("Button").AddComponent<Counts>();
        GameObject& hidden = sc.CreateObject("Hidden");
        hidden.SetActive(false);
    });
    EXPECT_NE(engine.Find("Button"), nullptr);
    EXPECT_EQ(engine.Find("Hidden"), nullptr);  // inactive objects are not found by name
    EXPECT_NE(engine.FindPath("Hidden"), nullptr);
    // A path names each level from the root down, while Find reaches the nested button by its bare
    // name.
    EXPECT_EQ(engine.FindPath("Canvas/Panel/Button"), engine.Find("Button"));
    // A path that fails at its last part gives null, not the deepest object that did match.
    EXPECT_EQ(engine.FindPath("Canvas/Nope"), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Counts>(), nullptr);
}

}  // namespace
