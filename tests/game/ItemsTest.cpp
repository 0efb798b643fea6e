/*
 * Checks that item ids survive conversion to a name and back, that names keep their exact
 * spelling, and what a default-built record holds.
 */
#include <gtest/gtest.h>

#include "mechanisms/Items.h"

namespace gw {
namespace {

TEST(ItemsTest, EveryKindRoundTripsThroughItsName) {
    // Relies on the ids running from 0 without gaps, since each integer below the count is cast to
    // one.
    for (int i = 0; i < kIdItemCount; ++i) {
        const auto id = static_cast<IdItem>(i);
        const auto parsed = ParseIdItem(IdItemName(id));
        // Ends the test on a failed parse, before the dereference below.
        ASSERT_TRUE(parsed) << i;
        EXPECT_EQ(*parsed, id);
    }
}

TEST(ItemsTest, NamesAreTheEnumerators) {
    EXPECT_STREQ(IdItemName(IdItem::Card), "Card");
    EXPECT_STREQ(IdItemName(IdItem::pin), "pin");
    EXPECT_STREQ(IdItemName(IdItem::NutBam), "NutBam");
    EXPECT_STREQ(IdItemName(IdItem::DatVong), "DatVong");
    EXPECT_EQ(static_cast<int>(IdItem::DatVong), 24);
    // One past DatVong at 24: a value with no name yields "?".
    EXPECT_STREQ(IdItemName(static_cast<IdItem>(25)), "?");
    EXPECT_FALSE(ParseIdItem("Pin"));  // case matters
    EXPECT_FALSE(ParseIdItem(""));
}

TEST(ItemsTest, DefaultsOfARecord) {
    const Items it;
    EXPECT_EQ(it.IdPopUp, -1);
    EXPECT_FALSE(it.receivesFrameHooks());
}

}  // namespace
}  // namespace gw
