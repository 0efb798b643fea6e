/*
 * Checks that a resolver which keeps its answers between calls still answers correctly after the
 * scenes change under it. Selector texts go through the script parser, and the fixture's
 * long-lived resolver is compared with a newly made one that has nothing to remember. A table of
 * changes drives the main test: fill the memory, make the change, ask again. The other tests cover
 * an item that only moves, a question asked in the middle of a destruction, and a second engine
 * that looks like the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "headless/ScriptParser.h"
#include "headless/SelectorResolver.h"
#include "mechanisms/Items.h"

namespace gw::play {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Probe : public Behaviour {
    GW_COMPONENT(Probe, Behaviour);
};

// The parser takes whole lines, so the selector is wrapped in a teleport command and taken out of
// the result. A text that does not parse is recorded as a failure, and the test goes on with an
// empty Selector.
Selector Sel(const std::string& text) {
    const LineResult r = ParseLine("teleport " + text);
    EXPECT_TRUE(r.ok) << r.error;
    const auto* t = std::get_if<TeleportCmd>(&r.action.v);
    return t ? t->target : Selector{};
}

// Room/Door/Handle (the handle carries a Probe), a lamp tagged "light" and a card item.
void BuildRoom(Scene& s) {
    GameObject& room = s.CreateObject("Room");
    GameObject& door = room.CreateChild("Door");
    door.CreateChild("Handle").AddComponent<Probe>();
    GameObject& lamp = s.CreateObject("Lamp");
    lamp.SetTag("light");
    GameObject& card = s.CreateObject("Card");
    card.SetTag("item");
    card.AddComponent<Items>(IdItem::Card);
    // Four units from the origin, which is the point the fixture measures from; the other items
    // are placed nearer or farther than this.
    card.transform().SetPosition({4, 0, 0});
}

const std::vector<std::string> kSelectors = {
    "Handle", "Room/Door/Handle", "Door/Handle", "type:Probe", "tag:light", "item:Card",
};

struct SelectorResolverTest : ::testing::Test {
    Engine engine;
    SelectorResolver resolver;  // remembers its answers across the changes
    void SetUp() override {
        engine.scenes().Register("S", 0, BuildRoom);
        engine.scenes().LoadNow("S");
        engine.Tick(kDt);
    }
    GameObject* Path(const char* p) { return engine.FindPath(p); }
    Resolution Remembered(const std::string& text) {
        return resolver.Resolve(engine, Sel(text), Vec3{0, 0, 0});
    }
    // What a resolver that has never seen the scenes answers.
    Resolution Fresh(const std::string& text) {
        SelectorResolver fresh;
        return fresh.Resolve(engine, Sel(text), Vec3{0, 0, 0});
    }
    // Objects are compared by address, so another object of the same name is not enough.
    void ExpectSameAsFresh() {
        for (const std::string& text : kSelectors) {
            SCOPED_TRACE(text);
            const Resolution a = Remembered(text);
            const Resolution b = Fresh(text);
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.object, b.object);
            EXPECT_EQ(a.message, b.message);
        }
    }
};

struct Case {
    const char* what;
    std::function<void(SelectorResolverTest&)> change;
    const char* selector;  // one whose answer the change alters
    Resolution::Status status;
    const char* object;    // the name found (also when ambiguous), or null
    bool another = false;  // a different object than before, which still exists, is found
};

TEST_F(SelectorResolverTest, RememberedAnswersFollowEveryChangeOfTheScenes) {
    using S = Resolution::Status;
    const std::vector<Case> cases = {
        {"a look-alike created",
         [](SelectorResolverTest& t) { t.Path("Room")->CreateChild("Handle"); }, "Handle",
         S::Ambiguous, "Handle"},
        {"a second carrier created first",
         [](SelectorResolverTest& t) { t.Path("Room")->AddComponent<Probe>(); }, "type:Probe",
         S::Found, "Room", true},
        {"destroyed",
         [](SelectorResolverTest& t) {
             // The object is looked up before it goes, and the tick gives the destruction a frame
             // to be carried out before the answers are compared.
             t.engine.Destroy(t.Path("Room/Door/Handle"));
             t.engine.Tick(kDt);
         },
         "Room/Door/Handle", S::Missing, nullptr},
        {"its ancestor destroyed",
         [](SelectorResolverTest& t) {
             t.engine.Destroy(t.Path("Room"));
             t.engine.Tick(kDt);
         },
         "Door/Handle", S::Missing, nullptr},
        {"deactivated", [](SelectorResolverTest& t) { t.Path("Room/Door")->SetActive(false); },
         "type:Probe", S::Missing, nullptr},
        {"renamed", [](SelectorResolverTest& t) { t.Path("Room/Door/Handle")->SetName("Knob"); },
         "Handle", S::Missing, nullptr},
        {"reparented",
         [](SelectorResolverTest& t) {
             // The handle still exists, now as Room/Handle, so only the old path has to stop
             // matching.
             t.Path("Room/Door/Handle")->transform().SetParent(&t.Path("Room")->transform());
         },
         "Room/Door/Handle", S::Missing, nullptr},
        {"retagged", [](SelectorResolverTest& t) { t.Path("Lamp")->SetTag("Untagged"); },
         "tag:light", S::Missing, nullptr},
        {"an item's kind changed",
         [](SelectorResolverTest& t) {
             // The kind is assigned straight to the member while the object, its tag and its place
             // in the tree stay as they were.
             t.Path("Card")->GetComponent<Items>()->IdItem = IdItem::CardTu;
         },
         "item:Card", S::Missing, nullptr},
        {"a nearer item created",
         [](SelectorResolverTest& t) {
             // At distance 1 this beats the Card at 4. The Card stays in the scene, so a
             // remembered answer would still point to a live, matching item that is no longer the
             // nearest.
             GameObject& g = t.engine.scenes().activeScene()->CreateObject("Near");
             g.SetTag("item");
             g.AddComponent<Items>(IdItem::Card);
             g.transform().SetPosition({1, 0, 0});
         },
         "item:Card", S::Found, "Near", true},
        {"a scene loaded", [](SelectorResolverTest& t) { t.engine.scenes().LoadNow("S"); },
         "Room/Door/Handle", S::Found, "Handle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading undoes the previous row's change, so the rows do not depend on one another.
        engine.scenes().LoadNow("S");
        ExpectSameAsFresh();  // every answer remembered
        // The old object may be gone after the change, so its pointer is only compared later and
        // not followed.
        const Resolution before = Remembered(c.selector);
        c.change(*this);
        ExpectSameAsFresh();
        const Resolution after = Remembered(c.selector);
        EXPECT_EQ(after.status, c.status) << after.message;
        if (c.object) {
            ASSERT_NE(after.object, nullptr);
            EXPECT_EQ(after.object->name(), c.object);
        }
        // Checked only where the old object still exists: a new object could otherwise be given a
        // freed one's address, and the comparison would prove nothing.
        if (c.another) {
            EXPECT_NE(after.object, before.object);
        }
    }
}

// The items' distances go from 4 and 6 to 4 and 2, so the nearest one changes although both were
// there all along. A resolver may remember the candidates, but not which of them was nearest.
TEST_F(SelectorResolverTest, AnItemMovedNearerIsMeasuredAnew) {
    GameObject& other = engine.scenes().activeScene()->CreateObject("Other");
    other.SetTag("item");
    other.AddComponent<Items>(IdItem::Card);
    other.transform().SetPosition({6, 0, 0});
    EXPECT_EQ(Remembered("item:Card").object, Path("Card"));
    other.transform().SetPosition({2, 0, 0});  // no structure change
    EXPECT_EQ(Remembered("item:Card").object, &other);
}

// Resolves a path from its own OnDestroy, while the object it names is still in the tree.
class Asker : public Behaviour {
    GW_COMPONENT(Asker, Behaviour);

  public:
    // Both are kept as references, so they have to outlive the component's OnDestroy.
    Asker(SelectorResolver& r, Resolution& out) : resolver_(r), out_(out) {}
    void OnDestroy() override { out_ = resolver_.Resolve(engine(), Sel("Handle"), {}); }

  private:
    SelectorResolver& resolver_;
    Resolution& out_;
};

TEST_F(SelectorResolverTest, AnAnswerGivenDuringADestructionIsNotKeptPastIt) {
    Resolution during;
    // Asker sits on the very object it looks up and uses the fixture's resolver, so the answer its
    // hook gets can end up in the same memory that is asked again after the tick.
    Path("Room/Door/Handle")->AddComponent<Asker>(resolver, during);
    engine.Destroy(Path("Room/Door"));
    engine.Tick(kDt);
    EXPECT_TRUE(during.found()) << "still there while its hooks run";
    EXPECT_EQ(Remembered("Handle").status, Resolution::Status::Missing);
}

TEST(SelectorResolverEngineTest, ALaterEngineIsNeverAnsweredFromAnEarlierOne) {
    SelectorResolver resolver;
    // The optional builds both engines in the same storage, so the second has the first one's
    // address and a resolver cannot tell them apart by it.
    std::optional<Engine> engine;
    std::vector<std::unique_ptr<GameObject>> hold;
    unsigned long long version = 0;
    const GameObject* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        engine.reset();
        // Objects outside any engine take up the memory the first engine's objects had, so the
        // second one's live elsewhere.
        for (int i = 0; round == 1 && i < 32; ++i) hold.push_back(GameObject::Create("hold"));
        engine.emplace();
        engine->scenes().Register("S", 0, BuildRoom);
        engine->scenes().LoadNow("S");
        GameObject* handle = engine->FindPath("Room/Door/Handle");
        if (round == 1) {
            // The same build reaches the same version: only the engine's identity differs.
            ASSERT_EQ(engine->structureVersion(), version);
            // With equal addresses, an answer left over from the first engine would look right and
            // the test would show nothing.
            ASSERT_NE(handle, first);
        }
        version = engine->structureVersion();
        first = handle;
        const Resolution r = resolver.Resolve(*engine, Sel("Room/Door/Handle"), {});
        ASSERT_TRUE(r.found());
        EXPECT_EQ(r.object, handle);
    }
}

}  // namespace
}  // namespace gw::play
