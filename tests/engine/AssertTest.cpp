#include <gtest/gtest.h>

#include "engine/core/Assert.h"

// A debug build stops at a broken invariant, saying which; a release build does not even
// evaluate the condition.
TEST(Assert, DebugStopsAndSaysWhyReleaseCompilesItOut) {
    int evaluated = 0;
    GW_ASSERT(++evaluated > 0, "holds");
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
    GW_ASSERT(false, "compiled out");
#else
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(GW_ASSERT(evaluated == 2, "the count is off"),
                 "assertion failed: evaluated == 2 \\(the count is off\\) at .*AssertTest.cpp");
#endif
}
