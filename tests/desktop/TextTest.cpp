#include <gtest/gtest.h>

#include "desktop/Canvas2D.h"
#include "desktop/GlyphAtlas.h"

namespace gw::desktop {
namespace {

TEST(DecodeUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A rejected lead byte yields one U+FFFD and decoding resumes at the very next byte, so
    // "\xE2\x28\xA1" keeps its "(" and the three bytes of a surrogate give three replacements. The
    // literal with \xFF is split in two because a hex escape would otherwise swallow the "b" as
    // another digit.
    const Case cases[] = {
        {"abc", U"abc"},
        {"Привет", U"Привет"},
        {"Tiếng Việt", U"Tiếng Việt"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // not a lead byte
        {"\xC3", U"\uFFFD"},                      // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},       // bad continuation
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

class GlyphAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto font = FindFontFile("DejaVuSans.ttf", {});
        // Skipping in SetUp also skips the test body, so no test sees a null atlas.
        if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        atlas = GlyphAtlas::Open(*font);
        ASSERT_NE(atlas, nullptr);
    }
    std::unique_ptr<GlyphAtlas> atlas;
};

TEST_F(GlyphAtlasTest, CoversLatinCyrillicAndVietnamese) {
    for (char32_t cp : {U'A', U'Ж', U'ế', U'ệ', U'đ', U'Ư'}) {
        const Glyph& g = atlas->Get(cp, 24);
        EXPECT_GT(g.size.x, 0) << static_cast<int>(cp);
        EXPECT_GT(g.advance, 0) << static_cast<int>(cp);
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
    }
    // The stacked Vietnamese marks reach above a plain capital.
    EXPECT_GT(atlas->Get(U'Ế', 24).bearing.y, atlas->Get(U'E', 24).bearing.y);
}

TEST_F(GlyphAtlasTest, LayoutWrapsAlignsAndFits) {
    TextStyle style;
    style.size = 20;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    const PixelRect narrow{0, 0, 120, 400};
    const TextLayout wrapped = LayoutText(*atlas, "one two three four five six", narrow, style);
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_LE(wrapped.width, narrow.width);
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.rect.y + g.rect.height, 400.5f);

    style.wrap = false;
    EXPECT_EQ(LayoutText(*atlas, "one two three four five six", narrow, style).lines, 1);
    // Line breaks in the text count even with wrapping off, and the empty line between "b" and "c"
    // is the fourth.
    EXPECT_EQ(LayoutText(*atlas, "a\nb\n\nc", narrow, style).lines, 4);

    // Right alignment ends the line at the rectangle's right edge.
    style.hAlign = HAlign::Right;
    const TextLayout right = LayoutText(*atlas, "end", {0, 0, 300, 50}, style);
    ASSERT_FALSE(right.glyphs.empty());
    // A few pixels are allowed because a glyph's inked box need not end where its advance does.
    EXPECT_NEAR(right.glyphs.back().rect.x + right.glyphs.back().rect.width, 300, 4);

    // Best fit shrinks a text that overflows its box.
    style.wrap = true;
    style.bestFit = true;
    style.size = 60;
    const TextLayout fitted =
        LayoutText(*atlas, "a long sentence in a small box", {0, 0, 200, 60}, style);
    // At size 60 the sentence is far wider than 200 and would need several lines, so only a
    // smaller size can meet this height.
    EXPECT_LE(fitted.height, 60.5f);
}

// Best fit keeps a text on one line while shrinking it a little does, and wraps it only then.
TEST_F(GlyphAtlasTest, BestFitShrinksOnOneLineFirstThenWraps) {
    TextStyle style;
    style.size = 20;
    style.bestFit = true;
    const PixelRect box{0, 0, 200, 60};
    const float fullWidth = LayoutText(*atlas, "Camera sensitivity", {0, 0, 1000, 60}, style).width;
    ASSERT_GT(fullWidth, 0);
    struct Case {
        const char* name;
        float boxWidth;  // as a share of the text's width at its full size
        int lines;
        bool shrunk;
    };
    const Case cases[] = {
        {"room to spare", 1.2f, 1, false},
        {"a little too wide", 0.85f, 1, true},
        {"far too wide", 0.5f, 2, false},
    };
    for (const Case& c : cases) {
        const PixelRect r{box.x, box.y, fullWidth * c.boxWidth, box.height};
        const TextLayout layout = LayoutText(*atlas, "Camera sensitivity", r, style);
        EXPECT_EQ(layout.lines, c.lines) << c.name;
        EXPECT_LE(layout.width, r.width + 0.5f) << c.name;
        EXPECT_LE(layout.height, r.height + 0.5f) << c.name;
        EXPECT_TRUE(TextFits(*atlas, "Camera sensitivity", r, style)) << c.name;
        if (c.lines == 1) {
            EXPECT_EQ(layout.width < fullWidth - 0.5f, c.shrunk) << c.name;
        }
    }
    // What cannot fit even wrapped at the least size is told.
    EXPECT_FALSE(TextFits(*atlas, "Camera sensitivity and more words", {0, 0, 30, 10}, style));
}

TEST(GlyphAtlasOpen, RefusesWhatIsNotAFont) {
    EXPECT_EQ(GlyphAtlas::Open("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(GlyphAtlas::Open(GW_SOURCE_DIR "/CMakeLists.txt"), nullptr);
}

}  // namespace
}  // namespace gw::desktop
