/*
 * Checks how JSON text becomes an IconTable, whose entries are either a glyph's code point or a
 * drawn shape and are looked up by sprite name. Small tables are parsed from text in memory; bad
 * input costs one entry or the whole table and leaves a line in the log, which a LogCapture
 * created before the parse collects. The last test takes the shipped table's code points to a
 * GlyphAtlas holding the text font and the icon font.
 */
#include "desktop/IconTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "desktop/GlyphAtlas.h"
#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

// nlohmann's parse throws on text that is not JSON, before FromJson is reached, so the text has to
// be valid JSON even where the table in it is wrong.
IconTable Parse(const char* text) {
    return IconTable::FromJson(nlohmann::json::parse(text));
}

TEST(IconTable, ReadsGlyphsAndShapes) {
    // Codes are hexadecimal, with or without U+ and in either case; replacesLabel is false when
    // left out.
    const IconTable t = Parse(R"({"font": "Icons.ttf", "icons": {
        "pause": {"glyph": "U+E034", "replacesLabel": true},
        "star": {"glyph": "e838", "name": "star"},
        "pad": {"shape": "ring"}, "knob": {"shape": "disc"}}})");
    EXPECT_EQ(t.font(), "Icons.ttf");
    ASSERT_EQ(t.size(), 4u);
    ASSERT_NE(t.Find("pause"), nullptr);
    EXPECT_EQ(t.Find("pause")->shape, IconSpec::Shape::Glyph);
    EXPECT_EQ(t.Find("pause")->codepoint, U'\uE034');
    EXPECT_EQ(t.Find("star")->codepoint, U'\uE838');
    EXPECT_TRUE(t.Find("pause")->replacesLabel);
    EXPECT_FALSE(t.Find("star")->replacesLabel);
    EXPECT_EQ(t.Find("pad")->shape, IconSpec::Shape::Ring);
    EXPECT_EQ(t.Find("knob")->shape, IconSpec::Shape::Disc);
    EXPECT_EQ(t.Find("unlisted"), nullptr);
}

// Each bad entry is named in a warning and left out; the good one beside it stays.
TEST(IconTable, LogsAndSkipsBadEntries) {
    struct Case {
        const char* entry;
        const char* why;
    };
    // 57396 is 0xE034 written as a JSON number and still fails, since the code has to be a string.
    // D800 is the first surrogate, and 110000 is one past the last Unicode code point, 10FFFF.
    const Case cases[] = {
        {R"("x")", "not an object"},
        {R"({})", "neither a glyph nor a shape"},
        {R"({"glyph": "zz"})", "not a code point"},
        {R"({"glyph": "U+"})", "not a code point"},
        {R"({"glyph": ""})", "not a code point"},
        {R"({"glyph": "e034 "})", "not a code point"},
        {R"({"glyph": 57396})", "not a code point"},
        {R"({"glyph": "0"})", "not a code point"},
        {R"({"glyph": "D800"})", "not a code point"},
        {R"({"glyph": "110000"})", "not a code point"},
        {R"({"glyph": "1234567"})", "not a code point"},
        {R"({"shape": "square"})", "unknown shape"},
        {R"({"shape": 3})", "unknown shape"},
        {R"({"glyph": "e034", "shape": "ring"})", "both a glyph and a shape"},
        {R"({"glyph": "e034", "replacesLabel": "yes"})", "not true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new capture for each case, so a warning from the case before cannot satisfy the
        // checks.
        LogCapture log;
        const IconTable t = IconTable::FromJson(nlohmann::json::parse(
            std::string(R"({"font": "I.ttf", "icons": {"good": {"glyph": "e034"}, "bad": )") +
            c.entry + "}}"));
        EXPECT_EQ(t.Find("bad"), nullptr);
        ASSERT_NE(t.Find("good"), nullptr);
        EXPECT_EQ(t.Find("good")->codepoint, U'\uE034');
        EXPECT_TRUE(log.Contains("'bad'")) << "no warning names the entry";
        EXPECT_TRUE(log.Contains(c.why));
    }
}

TEST(IconTable, ABrokenTableGivesNoIcons) {
    for (const char* text : {R"([1, 2])", R"({"font": "I.ttf"})", R"({"icons": []})"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(Parse(text).size(), 0u);
        EXPECT_FALSE(log.Lines().empty());
    }
    LogCapture log;
    EXPECT_EQ(IconTable::Load("/nonexistent/icons.json").size(), 0u);
    EXPECT_TRUE(log.Contains("cannot be read"));
}

// The shipped table: every entry understood, and every glyph one the icon font draws through the
// text's atlas (added as a second face, which the text font does not answer for).
TEST(IconTable, TheGamesTableMatchesItsFont) {
    LogCapture log;
    const IconTable t = IconTable::Load(GW_SOURCE_DIR "/assets/icons.json");
    // front() is evaluated only when the check fails, so there is a line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (const char* sprite :
         {"pause", "hand_interact", "drone", "teleport", "fire", "speed", "toggle_on", "toggle_off",
          "joystick_pad", "joystick_knob", "mission_icon_0", "mission_icon_7"})
        EXPECT_NE(t.Find(sprite), nullptr) << sprite;
    const auto text = FindFontFile("DejaVuSans.ttf", {});
    const auto icons = FindFontFile(t.font(), {});
    // Installed fonts differ between machines; the checks of the table alone have already run.
    if (!text || !icons) GTEST_SKIP() << "DejaVuSans.ttf or " << t.font() << " is not installed";
    const auto atlas = GlyphAtlas::Open(*text);
    ASSERT_TRUE(atlas);
    const std::optional<int> face = atlas->AddFace(*icons);
    ASSERT_TRUE(face);
    EXPECT_EQ(*face, 1);
    for (const auto& [sprite, icon] : t.icons()) {
        if (icon.shape != IconSpec::Shape::Glyph) continue;
        SCOPED_TRACE(sprite);
        EXPECT_TRUE(atlas->Has(icon.codepoint, *face)) << "the icon font has no such glyph";
        EXPECT_FALSE(atlas->Has(icon.codepoint, 0));
        const Glyph& g = atlas->Get(icon.codepoint, 48, *face);
        EXPECT_GT(g.size.x, 20);
        EXPECT_GT(g.size.y, 20);
    }
    EXPECT_FALSE(atlas->Has(U'A', *face + 1));
    // A face index past the last or below zero gives a glyph of no width. The same letter has a
    // width in face 0, so the zeros come from the index and not from the letter.
    EXPECT_EQ(atlas->Get(U'A', 48, *face + 1).size.x, 0);
    EXPECT_EQ(atlas->Get(U'A', 48, -1).size.x, 0);
    EXPECT_GT(atlas->Get(U'A', 48, 0).size.x, 0);
}

}  // namespace
}  // namespace gw::desktop
