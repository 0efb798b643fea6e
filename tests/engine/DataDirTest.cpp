/*
 * Checks that the data directory comes from an absolute XDG_DATA_HOME, else from the home
 * directory, else from a relative fallback name, first with values passed in and then through the
 * process environment.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataDir.h"

namespace gw {
namespace {

TEST(DataDir, ResolvesFromTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/ann", "/data/gloamwick"},
        {"", "/home/ann", "/home/ann/.local/share/gloamwick"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/gloamwick"},  // ignored as XDG says
        {"", "", "gloamwick-data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveDataDir(c.xdg, c.home), std::filesystem::path(c.expected))
            << c.xdg << " | " << c.home;
}

TEST(DataDir, DefaultUsesXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied now, because setenv may invalidate the pointer from getenv. Afterwards old is only
    // compared with null, which tells unset from empty.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-probe", 1);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/xdg-probe/gloamwick"));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace gw
