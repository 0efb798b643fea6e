#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/CorpusReplay.h"
#include "fuzz/ParseInvariants.h"

namespace gw::play {
namespace {

// Replays what the parser's fuzzer found (tests/fuzz/corpus) with whatever compiler builds the
// tests, so CI checks it without a fuzzing toolchain.
TEST(FuzzCorpusTest, EveryCorpusInputParsesSafely) {
    const std::filesystem::path dir = std::filesystem::path(GW_SOURCE_DIR) / "tests/fuzz/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    const gw::fuzz::ReplayResult r = gw::fuzz::ReplayCorpus(dir, &fuzz::ParseHoldsUp);
    EXPECT_GT(r.inputs, 0) << "the corpus is empty";
    EXPECT_THAT(r.failures, ::testing::IsEmpty());
}

}  // namespace
}  // namespace gw::play
