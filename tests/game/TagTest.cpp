// The tag table: each tag has its own string, which reads back as that tag, and a string that
// names no tag reads as none, so the player's triggers skip it instead of handling it.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "boot/Tag.h"
#include "engine/core/GameObject.h"

namespace {

TEST(Tag, EveryTagReadsBackFromItsOwnString) {
    std::set<std::string_view> seen;
    for (const TagName& t : kTagNames) {
        SCOPED_TRACE(t.text);
        EXPECT_TRUE(seen.insert(t.text).second) << "two tags share a string";
        EXPECT_EQ(TagText(t.tag), t.text);
        EXPECT_EQ(ParseTag(t.text), t.tag);
    }
    // The strings levels and handlers have always used.
    EXPECT_EQ(TagText(Tag::None), "none");
    EXPECT_EQ(TagText(Tag::Item), "item");
    EXPECT_EQ(TagText(Tag::Buff_low), "Buff_low");
    EXPECT_EQ(TagText(Tag::Bullet), "Bullet");
}

TEST(Tag, AStringThatNamesNoTagReadsAsNone) {
    for (std::string_view text : {"", "Item", "NONE", "PointSave ", "Save"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseTag(text).has_value());
    }
    const auto obj = gw::GameObject::Create("Crate");
    obj->SetTag("PointSve");
    EXPECT_FALSE(TagOf(*obj).has_value());
    EXPECT_FALSE(HasTag(*obj, Tag::PointSave));
    SetTag(*obj, Tag::PointSave);
    EXPECT_EQ(TagOf(*obj), Tag::PointSave);
}

}  // namespace
