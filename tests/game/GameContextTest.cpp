// The level's singletons per engine: two games in one process each reach their own level
// through their context, and one ending leaves the other's context whole.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/Services.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/MapController.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace {

std::unique_ptr<gw::TestRuntime> Playing() {
    auto rt = std::make_unique<gw::TestRuntime>();
    rt->engine().ModuleOrCreate<gw::Services>();
    rt->Register("Playing", 2, BuildPlayingScene);
    rt->Load("Playing");
    rt->Frame();
    return rt;
}

TEST(GameContext, EachEngineReachesItsOwnLevel) {
    const auto first = Playing();
    const auto second = Playing();
    for (gw::TestRuntime* rt : {first.get(), second.get()}) {
        const GameContext& level = GameContext::Of(rt->engine());
        EXPECT_EQ(level.level(), rt->FindComponent<GameController>());
        EXPECT_EQ(level.hud(), rt->FindComponent<UiManager>());
        EXPECT_EQ(level.events(), rt->FindComponent<EventUi>());
        EXPECT_EQ(level.maps(), rt->FindComponent<MapController>());
        EXPECT_EQ(level.popUps(), rt->FindComponent<PopUpmanager>());
        ASSERT_NE(level.maps(), nullptr);
        EXPECT_EQ(level.map1(), level.maps()->Map1);
        EXPECT_NE(level.map1(), nullptr);
    }
    EXPECT_NE(GameContext::Of(first->engine()).level(), GameContext::Of(second->engine()).level());
}

TEST(GameContext, OneGameEndingLeavesTheOthersLevel) {
    const auto first = Playing();
    GameController* const mine = GameContext::Of(first->engine()).level();
    ASSERT_NE(mine, nullptr);
    {
        const auto second = Playing();
        EXPECT_EQ(GameController::ins, GameContext::Of(second->engine()).level());
    }
    // The static accessor went with the later game; the context still holds the first one's.
    EXPECT_EQ(GameController::ins, nullptr);
    EXPECT_EQ(GameContext::Of(first->engine()).level(), mine);
    // A reload replaces the level in the same context.
    first->Load("Playing");
    first->Frame();
    EXPECT_EQ(GameContext::Of(first->engine()).level(), first->FindComponent<GameController>());
}

}  // namespace
