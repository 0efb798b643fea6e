// Lives: what every "is it still there?" check of the engine reads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"

using namespace gw;

namespace {

struct Thing : Object {};

TEST(LifeTest, AnIdIsAliveExactlyAsLongAsItsHolder) {
    LifeId id;
    EXPECT_FALSE(id.alive());
    EXPECT_TRUE(id.empty());
    {
        const Thing t;
        id = t.lifeId();
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(id.alive());
    }
    EXPECT_FALSE(id.alive());
}

TEST(LifeTest, AReusedSlotNeverRevivesAnOldId) {
    LifeId old;
    {
        const Thing t;
        old = t.lifeId();
    }
    // The next holders take the freed slot again, under new generations.
    std::vector<std::unique_ptr<Thing>> later;
    bool reused = false;
    for (int i = 0; i < 4; ++i) {
        later.push_back(std::make_unique<Thing>());
        reused = reused || later.back()->lifeId().index == old.index;
        EXPECT_NE(later.back()->lifeId(), old);
    }
    EXPECT_TRUE(reused);
    EXPECT_FALSE(old.alive());
    for (const auto& t : later) EXPECT_TRUE(t->lifeId().alive());
}

TEST(LifeTest, ARefReadsAsNullOnceItsObjectIsGoneEvenWhenTheSlotIsReused) {
    std::vector<std::unique_ptr<Thing>> things;
    things.push_back(std::make_unique<Thing>());
    const Ref<Thing> ref(things.back().get());
    const Ref<Object> base(ref);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(base);
    things.clear();
    things.push_back(std::make_unique<Thing>());  // may sit at the same address and slot
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
}

}  // namespace
