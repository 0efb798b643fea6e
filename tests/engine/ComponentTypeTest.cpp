/*
 * Checks the type records that GW_COMPONENT gives to component classes, and what the engine does
 * with them. The small classes defined here differ in which hooks they override, and some count
 * the calls they get. Compile-time asserts settle which classes count as registered, plain tests
 * compare the records, base chains and hook flags, and the fixture tests attach instances to an
 * object in a loaded scene to see that lookups and frame updates follow those records.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

using namespace gw;

namespace {

// A small family: Base <- Mid (takes Update) <- Leaf; beside them classes that take nothing,
// triggers only, stays, or keep their Update private.
struct Base : Component {
    GW_COMPONENT(Base, Component);
};
struct Mid : Base {
    GW_COMPONENT(Mid, Base);
    void Update() override { ++updates; }
    int updates = 0;
};
struct Leaf final : Mid {
    GW_COMPONENT(Leaf, Mid);
};
// Overrides Awake and Start but no per-frame hook, so it must stay out of the frame while both
// counters still reach 1.
struct Idle : Behaviour {
    GW_COMPONENT(Idle, Behaviour);
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    int awakes = 0, starts = 0;
};
struct Entering : Component {
    GW_COMPONENT(Entering, Component);
    void OnTriggerEnter(Collider&) override {}
};
struct Staying : Component {
    GW_COMPONENT(Staying, Component);
    void OnTriggerStay(Collider&) override {}
};
class Hidden : public Component {
    GW_COMPONENT(Hidden, Component);
    // Virtual dispatch ignores the access of an override, so the engine can call this although
    // code outside the class cannot name it.
    void LateUpdate() override { ++lates; }

  public:
    int lates = 0;
};
// Derives from a registered class without registering itself.
struct Unregistered : Base {};

static_assert(RegisteredComponent<Component>);
static_assert(RegisteredComponent<Leaf>);
static_assert(RegisteredComponent<const Mid>);
// Unregistered inherits everything the macro put into Base, so the concept cannot merely look for
// those members; it has to tell that they belong to another class.
static_assert(!RegisteredComponent<Unregistered>);
static_assert(!RegisteredComponent<int>);
// Lookups and AddComponent refuse such a class at compile time.
template <class T>
concept Gettable = requires(GameObject& g) {
    // A requires expression only asks whether the call is well formed and never runs it. A
    // static_assert in the function's body would not turn the answer to false, so the refusal has
    // to be a constraint on the template.
    g.GetComponent<T>();
};
template <class T>
concept Addable = requires(GameObject& g) {
    g.AddComponent<T>();
};
template <class T>
concept Findable = requires(Engine& e) {
    e.FindObjectsOfType<T>();
};
static_assert(Gettable<Leaf> && Addable<Leaf> && Findable<Leaf>);
static_assert(!Gettable<Unregistered> && !Addable<Unregistered> && !Findable<Unregistered>);

TEST(ComponentTypeTest, EachClassHasItsOwnIdNameAndBaseChain) {
    const ComponentType& component = ComponentTypeOf<Component>();
    const ComponentType& base = ComponentTypeOf<Base>();
    const ComponentType& mid = ComponentTypeOf<Mid>();
    const ComponentType& leaf = ComponentTypeOf<Leaf>();
    EXPECT_EQ(component.name, "Component");
    // Component is the root, so a walk along the base pointers ends here with null.
    EXPECT_EQ(component.base, nullptr);
    EXPECT_EQ(leaf.name, "Leaf");
    EXPECT_EQ(leaf.base, &mid);
    EXPECT_EQ(mid.base, &base);
    EXPECT_EQ(base.base, &component);
    // Leaf to Mid to Base to Component is three steps: depth counts the links to the root, not the
    // classes on the way.
    EXPECT_EQ(leaf.depth, 3);
    // The same record whichever way it is reached, and one id per class.
    EXPECT_EQ(&ComponentTypeOf<const Leaf>(), &leaf);
    // A set drops duplicates, so five entries at the end mean that no two of these five classes
    // share an id.
    std::set<int> ids;
    for (const ComponentType* t : {&component, &base, &mid, &leaf, &ComponentTypeOf<Idle>()})
        ids.insert(t->id);
    EXPECT_EQ(ids.size(), 5u);
    const auto& all = ComponentRegistry::All();
    // The id is also the index into the registry's list, so the bound is asserted before it is
    // used as one.
    ASSERT_LT(static_cast<size_t>(leaf.id), all.size());
    EXPECT_EQ(all[static_cast<size_t>(leaf.id)], &leaf);
    EXPECT_EQ(ComponentRegistry::Find("Leaf"), &leaf);
    EXPECT_EQ(ComponentRegistry::Find("NoSuchClass"), nullptr);
    // An instance reports its most derived class, seen through any base.
    Leaf l;
    const Component& asComponent = l;
    EXPECT_EQ(&asComponent.componentType(), &leaf);
    // The engine's classes carry their names and bases too.
    EXPECT_EQ(ComponentTypeOf<BoxCollider>().name, "BoxCollider");
    EXPECT_EQ(ComponentTypeOf<BoxCollider>().base, &ComponentTypeOf<Collider>());
    EXPECT_EQ(ComponentTypeOf<Image>().base->name, "Graphic");
}

TEST(ComponentTypeTest, IsAFollowsTheBaseChainOnly) {
    struct Case {
        const ComponentType& type;
        const ComponentType& of;
        bool is;
    };
    // A class is itself and everything above it, but nothing below it. Idle stands outside the
    // Base family, so it is refused both as a Base and as something a Leaf could be.
    const Case cases[] = {
        {ComponentTypeOf<Leaf>(), ComponentTypeOf<Leaf>(), true},
        {ComponentTypeOf<Leaf>(), ComponentTypeOf<Mid>(), true},
        {ComponentTypeOf<Leaf>(), ComponentTypeOf<Base>(), true},
        {ComponentTypeOf<Leaf>(), ComponentTypeOf<Component>(), true},
        {ComponentTypeOf<Mid>(), ComponentTypeOf<Leaf>(), false},
        {ComponentTypeOf<Base>(), ComponentTypeOf<Mid>(), false},
        {ComponentTypeOf<Idle>(), ComponentTypeOf<Base>(), false},
        {ComponentTypeOf<Leaf>(), ComponentTypeOf<Idle>(), false},
        {ComponentTypeOf<Component>(), ComponentTypeOf<Base>(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type.IsA(c.of), c.is) << c.type.name << " is a " << c.of.name;
}

TEST(ComponentTypeTest, WhatTheFrameAndThePhysicsStepOweAClassComesFromItsOverrides) {
    struct Case {
        const ComponentType& type;
        bool frameHooks, physicsMessages, triggerStays;
    };
    // Staying sets both physics flags and Entering only the general one, so a class that wants
    // enter messages is not taken for one that wants stays.
    const Case cases[] = {
        {ComponentTypeOf<Component>(), false, false, false},
        {ComponentTypeOf<Base>(), false, false, false},
        {ComponentTypeOf<Mid>(), true, false, false},
        {ComponentTypeOf<Leaf>(), true, false, false},   // inherited from Mid
        {ComponentTypeOf<Idle>(), false, false, false},  // Awake and Start are no frame hooks
        {ComponentTypeOf<Entering>(), false, true, false},
        {ComponentTypeOf<Staying>(), false, true, true},
        {ComponentTypeOf<Hidden>(), true, false, false},  // private overrides count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.frameHooks, c.frameHooks) << c.type.name;
        EXPECT_EQ(c.type.physicsMessages, c.physicsMessages) << c.type.name;
        EXPECT_EQ(c.type.triggerStays, c.triggerStays) << c.type.name;
    }
}

struct ComponentObjectsTest : ::testing::Test {
    Engine engine;
    GameObject* obj = nullptr;
    void SetUp() override {
        // The callback gives obj its value when LoadNow builds the scene, so obj is null until
        // then. It points to an object of that scene and is of use only while the scene stays
        // loaded.
        engine.scenes().Register("S", 0, [this](Scene& s) { obj = &s.CreateObject("obj"); });
        engine.scenes().LoadNow("S");
    }
};

TEST_F(ComponentObjectsTest, LookupsFindAClassThroughItsBases) {
    // The order of these calls decides the results below. A single lookup returns the first
    // component added that fits, so asking for Mid gives leaf, which was added before mid, and
    // asking for Component gives idle.
    Idle& idle = obj->AddComponent<Idle>();
    Leaf& leaf = obj->AddComponent<Leaf>();
    Mid& mid = obj->AddComponent<Mid>();
    EXPECT_EQ(obj->GetComponent<Base>(), &leaf);
    EXPECT_EQ(obj->GetComponent<Mid>(), &leaf);
    EXPECT_EQ(obj->GetComponent<Leaf>(), &leaf);
    EXPECT_EQ(obj->GetComponent<Idle>(), &idle);
    EXPECT_EQ(obj->GetComponent<Component>(), &idle);
    EXPECT_EQ(obj->GetComponent<Entering>(), nullptr);
    // The plural lookups return all matches in the order they were added, and idle is left out
    // because it is no Base.
    EXPECT_EQ(obj->GetComponents<Base>(), (std::vector<Base*>{&leaf, &mid}));
    EXPECT_EQ(engine.FindObjectsOfType<Mid>(), (std::vector<Mid*>{&leaf, &mid}));
    const Component* asComponent = &mid;
    EXPECT_EQ(ComponentCast<Base>(asComponent), &mid);
    EXPECT_EQ(ComponentCast<Leaf>(asComponent), nullptr);
    // Casting null gives null, so the result of a failed lookup can be passed straight on.
    EXPECT_EQ(ComponentCast<Leaf>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentObjectsTest, OnlyClassesWithFrameHooksJoinTheFrame) {
    std::vector<Idle*> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(&obj->AddComponent<Idle>());
    Mid& mid = obj->AddComponent<Mid>();
    Hidden& hidden = obj->AddComponent<Hidden>();
    // Two ticks tell a hook that runs each frame from one that runs once: updates and lates reach
    // 2, while awakes and starts stay at 1.
    engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
    // Only mid and hidden are counted; the three Idle components on the same object add nothing.
    EXPECT_EQ(engine.liveComponentCount(), 2);
    EXPECT_EQ(mid.updates, 2);
    EXPECT_EQ(hidden.lates, 2);
    // The others still wake and start once.
    for (const Idle* c : idle) {
        EXPECT_EQ(c->awakes, 1);
        EXPECT_EQ(c->starts, 1);
    }
}

}  // namespace
