/*
 * Checks how the assets folder is found, first through ResolveAssetsDir with its inputs passed in
 * by hand, then through the process-wide choice that SetAssetsDir changes and AssetsDir reads. The
 * first test builds its own folder trees on disk and removes them at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/platform/AssetsDir.h"

using namespace gw;

namespace fs = std::filesystem;

TEST(AssetsDir, TheOptionThenTheEnvironmentThenNextToOrAboveTheProgram) {
    // The process id keeps two runs at the same time from building, or removing, one another's
    // tree.
    const fs::path root = fs::temp_directory_path() / ("gw-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "install" / "bin" / "assets");
    fs::create_directories(root / "src" / "assets");
    fs::create_directories(root / "src" / "build" / "default" / "tests");
    fs::create_directories(root / "bare" / "bin");
    struct Case {
        const char* what;
        fs::path chosen;
        std::string environment;
        fs::path executableDir;
        fs::path expected;
    };
    // A case leaves blank whatever outranks its expected answer. In the build tree the search
    // climbs three levels, from tests to src; under bare it meets no assets folder, so the
    // relative path is left.
    const Case cases[] = {
        {"the option first", "/opt/a", "/env/a", root / "install" / "bin", "/opt/a"},
        {"then the environment", "", "/env/a", root / "install" / "bin", "/env/a"},
        {"then next to the program", "", "", root / "install" / "bin",
         root / "install" / "bin" / "assets"},
        {"then above it (a build tree)", "", "", root / "src" / "build" / "default" / "tests",
         root / "src" / "assets"},
        {"else the working directory's", "", "", root / "bare" / "bin", "assets"},
        {"with no program known", "", "", "", "assets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveAssetsDir(c.chosen, c.environment, c.executableDir), c.expected) << c.what;
    fs::remove_all(root);
}

TEST(AssetsDir, SetOverridesAndEmptyLooksAgain) {
    const fs::path found = AssetsDir();
    EXPECT_TRUE(fs::is_directory(found / "lang")) << found;
    SetAssetsDir("/somewhere/else");
    EXPECT_EQ(AssetsDir(), fs::path("/somewhere/else"));
    // Clearing the choice also keeps it from leaking into tests that run later in this process.
    SetAssetsDir({});
    EXPECT_EQ(AssetsDir(), found);
}

TEST(AssetsDir, TheProgramsFolderIsKnown) {
    const fs::path dir = ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}
