/*
 * Pins down the random generator: the exact sequence of a seed, saving and restoring state, and
 * the limits and spread of the integer, float, circle and sphere draws. The generators use fixed
 * seeds, so even the statistical checks give the same result on every run. Integer ranges leave
 * out their maximum while float ranges can reach both ends, and the tests hold the two rules
 * apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace gw {
namespace {

// Pinned outputs of xoshiro256** seeded through SplitMix64: a change here changes every seeded
// replay, so it must be deliberate.
TEST(Random, SequenceOfASeedIsFixed) {
    Random r0(0);
    for (std::uint64_t expected : {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL,
                                   0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL})
        EXPECT_EQ(r0.Next(), expected);
    Random r42(42);
    for (std::uint64_t expected : {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL,
                                   0xae17533239e499a1ULL, 0xecb8ad4703b360a1ULL})
        EXPECT_EQ(r42.Next(), expected);
    // A fresh generator, because r42 has already moved four draws on. The rolls pin how Range
    // turns raw output into integers, which the raw values above do not cover.
    Random dice(42);
    std::vector<int> rolls;
    for (int i = 0; i < 10; ++i) rolls.push_back(dice.Range(0, 10));
    EXPECT_EQ(rolls, (std::vector<int>{2, 2, 9, 3, 6, 4, 4, 7, 8, 5}));
}

TEST(Random, SeedAndStateReplayTheSequence) {
    Random a(7);
    Random b(8);
    EXPECT_NE(a.Next(), b.Next());

    a.Seed(123);
    // The state is taken before the sixteen draws, so restoring it rewinds to the first of them.
    const Random::State saved = a.GetState();
    std::array<float, 16> first{};
    for (auto& v : first) v = a.Value();

    a.SetState(saved);
    // Exact float equality is intended: a replay must repeat every bit, not come close.
    for (float v : first) EXPECT_EQ(a.Value(), v);
    b.Seed(123);
    for (float v : first) EXPECT_EQ(b.Value(), v);
}

TEST(Random, RefusesTheAllZeroState) {
    Random r(5);
    LogCapture log;
    r.SetState(Random::State{});
    EXPECT_TRUE(log.Contains("all-zero"));
    // The refused state is replaced by that of seed 0. The comparison comes before Next(), which
    // would move the state on. Left at all zeros, a xoshiro generator would return 0 for ever.
    EXPECT_EQ(r.GetState(), Random(0).GetState());
    EXPECT_NE(r.Next(), 0u);
}

TEST(Random, IntegerRangeExcludesTheMaximum) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int min, max;
        int lo, hi;  // every draw in [lo, hi]
    };
    // Empty and reversed ranges both give min: {5, 5} and {5, 3} yield 5. The row from kMin to
    // kMax has a width that does not fit in an int, so computing max - min in int would overflow.
    const Case cases[] = {
        {0, 10, 0, 9},
        {-3, 3, -3, 2},
        {7, 8, 7, 7},
        {5, 5, 5, 5},
        {5, 3, 5, 5},
        {kMax - 1, kMax, kMax - 1, kMax - 1},
        {kMin, kMax, kMin, kMax - 1},
        {kMin, kMin + 1, kMin, kMin},
    };
    Random r(1);
    for (const auto& c : cases)
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            // ASSERT ends the test at the first bad draw instead of printing up to 2000 failures
            // for a row.
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
        }
}

TEST(Random, IntegerRangeHitsEveryValueEvenly) {
    Random r(2);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    // Range(-2, 4) gives -2 to 3, and adding 2 turns that into indexes 0 to 5. at() throws on a
    // value outside, where [] would write past the array.
    for (int i = 0; i < kDraws; ++i) ++counts.at(static_cast<std::size_t>(r.Range(-2, 4) + 2));
    // Each of the six values is expected 10000 times, give or take 1000.
    for (int c : counts) EXPECT_NEAR(c, kDraws / 6, kDraws / 60);  // within 10%
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0, 1}, {-2, 2}, {3, 3}, {5, 1}, {-1e30f, 1e30f}, {0.1f, 0.2f}};
    Random r(3);
    for (const auto& c : cases) {
        // The row {5, 1} is reversed, and unlike the integer version a reversed float range is
        // still spread between its two ends, so the bounds are sorted first.
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Both start at the opposite end, so the draws have to pull them apart. For {3, 3} they
        // are equal from the start and stay so.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Spread over the whole range, not stuck near one end.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << c.min << ".." << c.max;
        // For {0, 1} this asks for a draw of at least 0.99, and the line before for one of at most
        // 0.01.
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << c.min << ".." << c.max;
    }
}

TEST(Random, FloatRangeReachesBothEnds) {
    // Draw 395951 of seed 1 is the generator's largest Value and draw 2689291 of seed 3 its
    // smallest (found by search); a half-open range would never produce them.
    const auto drawAt = [](std::uint64_t seed, int skip, float min, float max) {
        Random r(seed);
        // Passes over skip draws, so the Range that follows gets the draw numbered skip, counting
        // from zero. This relies on Range using the same draw that Value would have returned.
        for (int i = 0; i < skip; ++i) r.Value();
        return r.Range(min, max);
    };
    EXPECT_EQ(drawAt(1, 395951, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(drawAt(1, 395951, 2.0f, 5.0f), 5.0f);
    // Neither 0.1 nor 0.7 is exact in binary, so min + (max - min) * 1 can round to a neighbour of
    // max. The end must still come out exactly.
    EXPECT_EQ(drawAt(1, 395951, 0.1f, 0.7f), 0.7f);
    EXPECT_EQ(drawAt(3, 2689291, 2.0f, 5.0f), 2.0f);
    // With the ends swapped, the smallest draw gives the first argument, 5, not the lower number.
    EXPECT_EQ(drawAt(3, 2689291, 5.0f, 2.0f), 5.0f);
}

TEST(Random, PointsInsideTheUnitCircleAndSphere) {
    Random r(4);
    glm::vec2 sum2{0};
    glm::vec3 sum3{0};
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec2 p = r.InsideUnitCircle();
        const glm::vec3 q = r.InsideUnitSphere();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        ASSERT_LE(q.x * q.x + q.y * q.y + q.z * q.z, 1.0f);
        // The sums feed the centring check: a mean under 0.05 over 4000 draws allows a total drift
        // of less than 200 along an axis.
        sum2 += p;
        sum3 += q;
    }
    // Centred on the origin.
    EXPECT_LT(std::abs(sum2.x / kDraws), 0.05f);
    EXPECT_LT(std::abs(sum2.y / kDraws), 0.05f);
    EXPECT_LT(std::abs(sum3.z / kDraws), 0.05f);
}

}  // namespace
}  // namespace gw
