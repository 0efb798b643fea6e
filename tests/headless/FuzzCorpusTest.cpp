#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/ParseInvariants.h"

namespace gw::play {
namespace {

// Replays what the parser's fuzzer found (tests/fuzz/corpus) with whatever compiler builds the
// tests, so CI checks it without a fuzzing toolchain.
TEST(FuzzCorpusTest, EveryCorpusInputParsesSafely) {
    const std::filesystem::path dir = std::filesystem::path(GW_SOURCE_DIR) / "tests/fuzz/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        EXPECT_TRUE(fuzz::ParseHoldsUp(s.str())) << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus is empty";
}

}  // namespace
}  // namespace gw::play
