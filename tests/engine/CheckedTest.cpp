/*
 * Pins down the checked helpers that split text, parse integers and index containers, using tables
 * of inputs beside the exact results they must give. A failed parse comes back as an empty
 * optional and a failed lookup as a null pointer, so the tests compare return values. The lookup
 * tests also read the log through a LogCapture, because an index out of range must leave a line
 * that names what was looked up, the index and the size.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Checked.h"
#include "engine/core/Log.h"

namespace gw {
namespace {

TEST(Split, KeepsEveryPieceIncludingEmptyOnes) {
    struct Case {
        std::string_view text;
        std::vector<std::string> pieces;
    };
    // n separators give n + 1 pieces: empty text still gives one empty piece, and "3,0,3," gives
    // four, the last of them empty.
    const Case cases[] = {
        {"", {""}},
        {",", {"", ""}},
        {"5,", {"5", ""}},
        {"3,0,3,", {"3", "0", "3", ""}},
        {"3,0,3", {"3", "0", "3"}},
        {",,a", {"", "", "a"}},
        {" 1 , 2 ", {" 1 ", " 2 "}},  // no trimming
        {"a;b", {"a;b"}},             // only the given separator splits
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.text, ','), c.pieces) << '"' << c.text << '"';
}

TEST(TrailingDigits, ParsesTheNumberAtTheEndOfAName) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::string_view name;
        std::optional<int> value;
    };
    // Digits are taken from the end back to the first other character, so "Lift-3" gives 3 and not
    // -3. The limit is on the value, not on the digit count: 2147483648 is one past kMax and gives
    // nothing, while 42 behind a long run of zeros parses.
    const Case cases[] = {
        {"Door12", 12},
        {"Box007", 7},
        {"12", 12},
        {"0", 0},
        {"Lift-3", 3},
        {"Save point 5", 5},
        {"Door", std::nullopt},
        {"", std::nullopt},
        {"A1B", std::nullopt},
        {"X2147483647", kMax},
        {"X2147483648", std::nullopt},
        {"X99999999999999999999999", std::nullopt},
        {"X00000000000000000000042", 42},  // many digits, small number
    };
    for (const auto& c : cases) EXPECT_EQ(TrailingDigits(c.name), c.value) << '"' << c.name << '"';
}

TEST(ParseInt, AcceptsOnlyAWholeDecimalInt) {
    struct Case {
        std::string_view text;
        std::optional<int> value;
    };
    // Both ends of the int range parse, and one step past either gives nothing instead of a
    // wrapped value.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"-0", 0},
        {"007", 7},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(ElementAt, ReturnsTheElementInRange) {
    std::vector<int> v{10, 20, 30};
    // The pointer must refer to the element itself, not to a copy, or the write through it would
    // not show in v.
    int* p = ElementAt(v, 2, "slot");
    ASSERT_NE(p, nullptr);
    *p = 33;
    EXPECT_EQ(v[2], 33);

    const std::array<std::string, 2> names{"a", "b"};
    const std::string* name = ElementAt(names, std::size_t{1}, "name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "b");

    int raw[4] = {1, 2, 3, 4};
    EXPECT_EQ(ElementAt(raw, 0, "raw"), &raw[0]);
}

TEST(ElementAt, LogsAndYieldsNothingOutOfRange) {
    std::vector<int> v{10, 20, 30};
    struct Case {
        long long index;
        const char* shown;
    };
    for (const Case c :
         {Case{3, "index 3"}, Case{-1, "index -1"},
          Case{std::numeric_limits<long long>::min(), "index -9223372036854775808"}}) {
        // A new capture for each case, so that the count of one line is about this lookup alone.
        LogCapture log;
        EXPECT_EQ(ElementAt(v, c.index, "camera"), nullptr) << c.index;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("camera")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.shown)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("size 3")) << log.Lines()[0];
    }

    LogCapture log;
    // This value has the same bits as a signed -1, so it must be compared and printed as unsigned.
    EXPECT_EQ(ElementAt(v, std::numeric_limits<std::uint64_t>::max(), "item"), nullptr);
    EXPECT_TRUE(log.Contains("index 18446744073709551615"));

    std::vector<int> empty;
    EXPECT_EQ(ElementAt(empty, 0, "nothing"), nullptr);
}

}  // namespace
}  // namespace gw
