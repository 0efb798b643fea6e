// The table from an object's tag to what it does when the player touches or selects it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "player/InteractionTable.h"
#include "testing/TestRuntime.h"

namespace {

// Checks how the table keeps handlers by tag and runs them on an object. SetUp loads a scene with
// one object, "Volume", which the tests pass to Run. Handlers made by Record append their label
// and the object's name to the shared calls list, so comparing that list shows which handler ran,
// on what and in which order.
struct InteractionTableTest : ::testing::Test {
    gw::TestRuntime rt;
    gw::GameObject* obj = nullptr;
    InteractionTable table;
    std::vector<std::string> calls;

    void SetUp() override {
        rt.Register("S", 0, [this](gw::Scene& s) { obj = &s.CreateObject("Volume"); });
        rt.Load("S");
        ASSERT_NE(obj, nullptr);
    }
    InteractionTable::Handler Record(std::string what) {
        return [this, what](gw::GameObject& o) { calls.push_back(what + ":" + o.name()); };
    }
};

TEST_F(InteractionTableTest, RunsTheHandlerOfTheTagOnly) {
    table.Set(Tag::SetCamera, Record("camera"));
    table.Set(Tag::PointSave, Record("save"));
    EXPECT_TRUE(table.Run(Tag::PointSave, *obj));
    EXPECT_FALSE(table.Run(Tag::GameWin, *obj));
    // The single entry shows that the camera handler stayed silent and that the failed GameWin run
    // called nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"save:Volume"}));
    EXPECT_TRUE(table.Has(Tag::SetCamera));
    EXPECT_FALSE(table.Has(Tag::GameWin));
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(InteractionTableTest, ASecondHandlerReplacesTheFirstAndAnEmptyOneIsNone) {
    table.Set(Tag::Item, Record("first"));
    table.Set(Tag::Item, Record("second"));
    // A null handler counts as none: Has and Run must both answer false for its tag.
    table.Set(Tag::DroneMove, nullptr);
    EXPECT_TRUE(table.Run(Tag::Item, *obj));
    EXPECT_FALSE(table.Has(Tag::DroneMove));
    EXPECT_FALSE(table.Run(Tag::DroneMove, *obj));
    EXPECT_EQ(calls, (std::vector<std::string>{"second:Volume"}));
    table.clear();
    EXPECT_FALSE(table.Run(Tag::Item, *obj));
    EXPECT_EQ(table.size(), 0u);
}

TEST_F(InteractionTableTest, AHandlerMayRefillTheTableDuringItsCall) {
    // A handler that rebuilds the table (a scene restart) destroys itself in the map; the call
    // it is in must finish on its own copy.
    std::string seen;
    // The 64 characters outgrow the small buffer inside a std::string, so text owns heap memory
    // that dies with the lambda. Reading it after clear() would touch freed memory if Run called
    // the handler in place.
    table.Set(Tag::GameOver, [this, &seen, text = std::string(64, 'x')](gw::GameObject& o) {
        table.clear();
        table.Set(Tag::GameWin, Record("later"));
        seen = text + o.name();
    });
    EXPECT_TRUE(table.Run(Tag::GameOver, *obj));
    EXPECT_EQ(seen, std::string(64, 'x') + "Volume");
    EXPECT_FALSE(table.Has(Tag::GameOver));
    EXPECT_TRUE(table.Run(Tag::GameWin, *obj));
    EXPECT_EQ(calls, (std::vector<std::string>{"later:Volume"}));
}

}  // namespace
