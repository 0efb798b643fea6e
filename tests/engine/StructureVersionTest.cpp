/*
 * Checks the version that tells caches whether the object tree has changed. A lookup can be
 * remembered with a StructureStamp and reused while StructureUnchanged holds, so changes that
 * lookups depend on must move the version, while motion, layers and plain frames leave it alone.
 * Two tables of changes test this against a small fixture scene. The later tests compare lookup
 * results after edits, where a stale list would show wrong ids or counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace gw;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The id tells the markers apart in the expected lists.
struct Marker : Component {
    GW_COMPONENT(Marker, Component);

    int id = 0;
    explicit Marker(int i = 0) : id(i) {}
};
// Also counts as a Marker in lookups by the base type, while a lookup for SpecialMarker leaves
// plain markers out.
struct SpecialMarker : Marker {
    GW_COMPONENT(SpecialMarker, Marker);

    using Marker::Marker;
};
struct Other : Component {
    GW_COMPONENT(Other, Component);
};

// A scene of a few objects: "a" (Marker 1) with a child "b" (Marker 2), an inactive root "off"
// (Marker 3) and a root "plain" without markers.
struct StructureVersionTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        engine.scenes().Register("S", 0, [](Scene& s) {
            GameObject& a = s.CreateObject("a");
            a.AddComponent<Marker>(1);
            a.CreateChild("b").AddComponent<Marker>(2);
            GameObject& off = s.CreateObject("off");
            off.AddComponent<Marker>(3);
            off.SetActive(false);
            s.CreateObject("plain");
        });
        // "T" has no markers, so ids found after loading it belong to objects kept across the
        // load.
        engine.scenes().Register("T", 1, [](Scene& s) { s.CreateObject("t"); });
        engine.scenes().LoadNow("S");
    }
    // The path must name an existing object, as the result is dereferenced directly. Inactive
    // objects such as "off" are found too.
    GameObject& Obj(const char* path) { return *engine.FindPath(path); }
    // Keeps the order the engine returns, so comparing the lists checks order as well as
    // membership.
    std::vector<int> Ids(bool includeInactive = false) {
        std::vector<int> out;
        for (const Marker* m : engine.FindObjectsOfType<Marker>(includeInactive))
            out.push_back(m->id);
        return out;
    }
};

// One table entry: what labels it in a failure message, apply makes the change on the fixture's
// engine.
struct Change {
    const char* what;
    std::function<void(StructureVersionTest&)> apply;
};

TEST_F(StructureVersionTest, EveryChangeThatLookupsDependOnMovesTheVersion) {
    const std::vector<Change> changes = {
        {"a root created",
         [](StructureVersionTest& t) { t.engine.scenes().activeScene()->CreateObject("n"); }},
        {"a child created", [](StructureVersionTest& t) { t.Obj("a").CreateChild("n"); }},
        {"an inactive child created",
         [](StructureVersionTest& t) { t.Obj("off").CreateChild("n"); }},
        {"a prefab instantiated",
         [](StructureVersionTest& t) {
             t.engine.Instantiate([] { return GameObject::Create("p"); });
         }},
        {"an object destroyed",
         [](StructureVersionTest& t) {
             t.engine.Destroy(t.engine.FindPath("a/b"));
             // Destroy takes effect during a frame, after its updates, so the tick is needed for
             // the object to be gone.
             t.engine.Tick(kDt);
         }},
        {"an inactive object destroyed",
         [](StructureVersionTest& t) {
             t.engine.Destroy(t.engine.FindPath("off"));
             t.engine.Tick(kDt);
         }},
        {"a component destroyed",
         [](StructureVersionTest& t) {
             t.engine.Destroy(t.Obj("a").GetComponent<Marker>());
             t.engine.Tick(kDt);
         }},
        {"a component added",
         [](StructureVersionTest& t) { t.Obj("plain").AddComponent<Other>(); }},
        {"a component added to an inactive object",
         [](StructureVersionTest& t) { t.Obj("off").AddComponent<Other>(); }},
        {"an object deactivated", [](StructureVersionTest& t) { t.Obj("a").SetActive(false); }},
        {"an object activated", [](StructureVersionTest& t) { t.Obj("off").SetActive(true); }},
        {"reparented",
         [](StructureVersionTest& t) {
             t.Obj("plain").transform().SetParent(&t.Obj("a").transform());
         }},
        {"moved to the roots",
         [](StructureVersionTest& t) { t.Obj("a/b").transform().SetParent(nullptr); }},
        {"renamed", [](StructureVersionTest& t) { t.Obj("plain").SetName("renamed"); }},
        {"renamed while inactive",
         [](StructureVersionTest& t) { t.Obj("off").SetName("renamed"); }},
        {"retagged", [](StructureVersionTest& t) { t.Obj("plain").SetTag("Player"); }},
        {"kept across loads",
         [](StructureVersionTest& t) { t.engine.scenes().DontDestroyOnLoad(t.Obj("plain")); }},
        {"a scene loaded at once", [](StructureVersionTest& t) { t.engine.scenes().LoadNow("T"); }},
        {"a scene loaded at the end of a frame",
         [](StructureVersionTest& t) {
             t.engine.scenes().LoadScene("T");
             t.engine.Tick(kDt);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Reloading undoes what the previous entry did, such as a rename or a switch to "T". An
        // object kept across loads survives this, so entries after that one must not count on
        // "plain" being the only object of its name.
        engine.scenes().LoadNow("S");
        // Read after the load, which moves the version itself; taken earlier, the checks below
        // would pass without the entry doing anything.
        const unsigned long long before = engine.structureVersion();
        const StructureStamp stamp = engine.structureStamp();
        ASSERT_TRUE(engine.StructureUnchanged(stamp));
        c.apply(*this);
        // Greater, not exactly one more: a single change may move the version several times.
        EXPECT_GT(engine.structureVersion(), before);
        EXPECT_FALSE(engine.StructureUnchanged(stamp));
    }
}

TEST_F(StructureVersionTest, MovingEnablingAndFramesLeaveTheVersion) {
    // These are read anew by every lookup that cares, so caches keyed on the version live on.
    const std::vector<Change> changes = {
        {"moved",
         [](StructureVersionTest& t) {
             t.Obj("a").transform().SetPosition({1, 2, 3});
         }},
        {"a child moved",
         [](StructureVersionTest& t) {
             t.Obj("a/b").transform().SetLocalPosition({1, 0, 0});
         }},
        {"a component disabled",
         [](StructureVersionTest& t) { t.Obj("a").GetComponent<Marker>()->SetEnabled(false); }},
        {"a layer set", [](StructureVersionTest& t) { t.Obj("a").SetLayer(4); }},
        {"deactivating what is inactive already",
         [](StructureVersionTest& t) { t.Obj("off").SetActive(false); }},
        {"frames", [](StructureVersionTest& t) { t.engine.Tick(kDt), t.engine.Tick(kDt); }},
        {"lookups",
         [](StructureVersionTest& t) {
             (void)t.Ids(), (void)t.Ids(true), (void)t.engine.Find("b");
         }},
    };
    engine.Tick(kDt);  // the first frame's starts are behind
    // No reload between entries, so their effects pile up; none of them alters the tree.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const unsigned long long before = engine.structureVersion();
        c.apply(*this);
        EXPECT_EQ(engine.structureVersion(), before);
    }
}

// Both engines are built in the storage of the same optional, and both are new, so address and
// version match. The two ASSERTs confirm that. A stamp compared by those two values alone would
// accept the second engine and let a cache return objects of the first.
TEST(StructureStampTest, ALaterEngineAtTheSameAddressIsNotTheOneStamped) {
    std::optional<Engine> engine;
    engine.emplace();
    const Engine* first = &*engine;
    const StructureStamp stamp = engine->structureStamp();
    engine.emplace();
    ASSERT_EQ(&*engine, first);
    ASSERT_EQ(engine->structureVersion(), stamp.version);
    EXPECT_FALSE(engine->StructureUnchanged(stamp));
    EXPECT_TRUE(engine->StructureUnchanged(engine->structureStamp()));
}

TEST_F(StructureVersionTest, FindObjectsOfTypeKeepsOrderAndFollowsChanges) {
    Scene& s = *engine.scenes().activeScene();
    // Two markers on one object (the derived one counts too), a persistent one after the scene.
    GameObject& two = s.CreateObject("two");
    two.AddComponent<SpecialMarker>(4);
    two.AddComponent<Other>();
    two.AddComponent<Marker>(5);
    GameObject& kept = s.CreateObject("kept");
    kept.AddComponent<Marker>(6);
    engine.scenes().DontDestroyOnLoad(kept);
    s.CreateObject("last").AddComponent<Marker>(7);

    // Roots come in creation order, each followed by its children: "a" gives 1, "b" 2, "two" 4 and
    // 5, "last" 7. Marker 6 ends the list although "kept" was created before "last", because
    // persistent objects come after the scene. Marker 3 is on the inactive "off" and shows up, in
    // its place, only when inactive objects are included.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5, 7, 6}));
    EXPECT_EQ(Ids(true), (std::vector<int>{1, 2, 3, 4, 5, 7, 6}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5, 7, 6}));  // remembered, the same
    ASSERT_EQ(engine.FindObjectsOfType<SpecialMarker>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<SpecialMarker>().front()->id, 4);

    // A remembered list sees each later change.
    Obj("a").CreateChild("c").AddComponent<Marker>(8);
    // "c" is a new child of "a" after "b", so 8 lands between 2 and 4.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 8, 4, 5, 7, 6}));
    Obj("a").SetActive(false);
    // Deactivating "a" takes its whole subtree out, 1, 2 and 8, though "b" and "c" were not
    // touched themselves.
    EXPECT_EQ(Ids(), (std::vector<int>{4, 5, 7, 6}));
    EXPECT_EQ(Ids(true), (std::vector<int>{1, 2, 8, 3, 4, 5, 7, 6}));
    Obj("a").SetActive(true);
    Obj("two").transform().SetParent(&Obj("last").transform());
    // "two" now hangs under "last", so 4 and 5 follow their new parent's 7. The persistent 6 stays
    // at the end.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 8, 7, 4, 5, 6}));
    // Removes 4 alone, since "two" keeps its other marker 5; destroying "a/b" removes 2. Both are
    // gone after the tick.
    engine.Destroy(Obj("last/two").GetComponent<SpecialMarker>());
    engine.Destroy(&Obj("a/b"));
    engine.Tick(kDt);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 8, 7, 5, 6}));
    EXPECT_TRUE(engine.FindObjectsOfType<SpecialMarker>().empty());
    engine.scenes().LoadNow("T");
    // The load discards the objects of "S"; "kept" is the one marker holder that survives.
    EXPECT_EQ(Ids(), (std::vector<int>{6}));
}

// Looks the markers up from its hooks, in the middle of the change that runs them.
struct Watcher : Component {
    GW_COMPONENT(Watcher, Component);

    std::vector<size_t>* seen;
    explicit Watcher(std::vector<size_t>* s) : seen(s) {}
    // Adds two counts per hook, active markers first and then all of them. Each lookup could leave
    // behind a remembered list taken from a half-changed tree.
    void Look() {
        seen->push_back(engine().FindObjectsOfType<Marker>().size());
        seen->push_back(engine().FindObjectsOfType<Marker>(true).size());
    }
    void OnDisable() override { Look(); }
    void OnDestroy() override { Look(); }
};

TEST_F(StructureVersionTest, ALookupFromAHookMidChangeDoesNotOutliveTheChange) {
    std::vector<size_t> seen;
    GameObject& w = engine.scenes().activeScene()->CreateObject("w");
    w.AddComponent<Watcher>(&seen);
    w.CreateChild("wc").AddComponent<Marker>(9);
    EXPECT_EQ(Ids(true), (std::vector<int>{1, 2, 3, 9}));
    engine.Destroy(&w);
    // OnDisable sees 3 active markers (1, 2 and 9) and 4 in all. By OnDestroy "wc" is inactive, so
    // 2 are active, but 9 still exists and the total stays 4.
    engine.Tick(kDt);
    // The hooks ran while "wc" was still in the tree (and, for OnDisable, still active); the
    // lists they filled are not kept.
    EXPECT_EQ(seen, (std::vector<size_t>{3, 4, 2, 4}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    // Reusing the four-entry list from OnDestroy here would hand out a pointer to the destroyed
    // marker 9.
    EXPECT_EQ(Ids(true), (std::vector<int>{1, 2, 3}));
}

// A remembered "none" must give way once a marker is added, and a remembered single component must
// not shorten the list of all of them.
TEST_F(StructureVersionTest, GetComponentsInChildrenAfterARememberedAnswer) {
    GameObject& plain = Obj("plain");
    EXPECT_EQ(plain.GetComponent<Marker>(), nullptr);  // remembered: none
    plain.AddComponent<Marker>(10);
    plain.AddComponent<SpecialMarker>(11);
    ASSERT_NE(plain.GetComponent<Marker>(), nullptr);
    std::vector<int> ids;
    for (const Marker* m : plain.GetComponentsInChildren<Marker>()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{10, 11}));
    // GetComponent returns the first match, marker 10, so 11 is left after the tick. The
    // remembered pointer to 10 must not be used again.
    engine.Destroy(plain.GetComponent<Marker>());
    engine.Tick(kDt);
    ids.clear();
    for (const Marker* m : plain.GetComponentsInChildren<Marker>()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{11}));
}

}  // namespace
