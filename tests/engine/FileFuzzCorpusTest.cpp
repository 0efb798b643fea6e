/*
 * Runs one test per corpus directory: each row pairs a directory with the check its inputs must
 * pass, and the replay reports how many inputs it read and which failed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "fuzz/CorpusReplay.h"
#include "fuzz/DataFileInvariants.h"
#include "fuzz/FileParseInvariants.h"
#include "fuzz/WalkableMeshInvariants.h"

namespace gw {
namespace {

// Replays what the file readers' fuzzers found (tests/fuzz/corpus-*) with whatever compiler
// builds the tests, so CI checks them without a fuzzing toolchain.
struct Corpus {
    const char* name;
    const char* dir;
    bool (*holdsUp)(std::string_view);
};

// GoogleTest finds this by argument type and uses it to print the parameter; without it the
// struct's raw bytes would appear.
void PrintTo(const Corpus& c, std::ostream* os) {
    *os << c.dir;
}

class FileFuzzCorpusTest : public ::testing::TestWithParam<Corpus> {};

TEST_P(FileFuzzCorpusTest, EveryInputReadsSafely) {
    const std::filesystem::path dir =
        std::filesystem::path(GW_SOURCE_DIR) / "tests/fuzz" / GetParam().dir;
    // Stops here on a wrong path, so it is not mistaken for an empty corpus.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    const fuzz::ReplayResult r = fuzz::ReplayCorpus(dir, GetParam().holdsUp);
    EXPECT_GT(r.inputs, 0) << "the corpus is empty";
    EXPECT_THAT(r.failures, ::testing::IsEmpty());
}

// The names become test name suffixes, such as "/Settings", so they must be unique and free of
// spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Parsers, FileFuzzCorpusTest,
    ::testing::Values(Corpus{"Settings", "corpus-settings", &fuzz::SettingsHoldUp},
                      Corpus{"KeyStore", "corpus-keystore", &fuzz::KeyStoreHoldsUp},
                      Corpus{"RemoteConfig", "corpus-remoteconfig", &fuzz::RemoteConfigHoldsUp},
                      Corpus{"NativePrefs", "corpus-nativeprefs", &fuzz::NativePrefsHoldUp},
                      Corpus{"Language", "corpus-language", &fuzz::LanguageTableHoldsUp},
                      Corpus{"WalkableMesh", "corpus-walkablemesh",
                             &fuzz::WalkableMeshInputHoldsUp}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gw
