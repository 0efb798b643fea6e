#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace gw {
namespace {

// Modules created by another module's frame hook: the engine's list of modules grows while it
// walks it (a lazily made service asked for from a tween or camera hook), which once read freed
// memory when the list moved.
struct Late final : EngineModule {
    explicit Late(Engine&) {}
    int calls = 0;
    void AfterSequences(float) override { ++calls; }
};
template <int N>
struct Filler final : EngineModule {
    explicit Filler(Engine&) {}
};
struct Maker final : EngineModule {
    explicit Maker(Engine& e) : engine(e) {}
    Engine& engine;
    void AfterSequences(float) override {
        // Enough new modules that the list has to move.
        engine.ModuleOrCreate<Filler<1>>();
        engine.ModuleOrCreate<Filler<2>>();
        engine.ModuleOrCreate<Filler<3>>();
        engine.ModuleOrCreate<Filler<4>>();
        engine.ModuleOrCreate<Filler<5>>();
        engine.ModuleOrCreate<Late>();
    }
};

TEST(EngineModuleGrowthTest, AModuleMadeDuringAHookJoinsThatPass) {
    Engine e;
    e.ModuleOrCreate<Maker>();
    e.Tick(1 / 60.f);
    Late* late = e.GetModule<Late>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->calls, 1);
    e.Tick(1 / 60.f);
    EXPECT_EQ(late->calls, 2);
}

}  // namespace
}  // namespace gw
