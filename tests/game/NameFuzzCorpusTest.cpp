#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/CommaListInvariants.h"
#include "fuzz/CorpusReplay.h"
#include "fuzz/NameCodeInvariants.h"

namespace gw {
namespace {

// Replays what the comma-list and name-number fuzzers found (tests/fuzz/corpus-commalist and
// corpus-namecode) with whatever compiler builds the tests, so CI checks them without a fuzzing
// toolchain.
struct Corpus {
    const char* name;
    const char* dir;
    bool (*holdsUp)(std::string_view);
};

void PrintTo(const Corpus& c, std::ostream* os) {
    *os << c.dir;
}

// The readers warn about every piece they skip; the replay only asks whether the invariants hold.
class QuietLog {
  public:
    QuietLog() : before_(Log::MinLevel()) { Log::SetMinLevel(LogLevel::Error); }
    ~QuietLog() { Log::SetMinLevel(before_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    LogLevel before_;
};

class NameFuzzCorpusTest : public ::testing::TestWithParam<Corpus> {};

TEST_P(NameFuzzCorpusTest, EveryInputReadsAsTheRuleSays) {
    const std::filesystem::path dir =
        std::filesystem::path(GW_SOURCE_DIR) / "tests/fuzz" / GetParam().dir;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    const QuietLog quiet;
    const fuzz::ReplayResult r = fuzz::ReplayCorpus(dir, GetParam().holdsUp);
    EXPECT_GT(r.inputs, 0) << "the corpus is empty";
    EXPECT_THAT(r.failures, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Parsers, NameFuzzCorpusTest,
    ::testing::Values(Corpus{"CommaList", "corpus-commalist", &fuzz::CommaListHoldsUp},
                      Corpus{"NameCode", "corpus-namecode", &fuzz::NameCodesHoldUp}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gw
