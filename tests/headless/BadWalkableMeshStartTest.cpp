// The real game (the gloamwick binary) started headless with a damaged baked walkable mesh
// (`--walkable-mesh FILE`): a file whose tiles have no links, with their bytes taken out (every
// size agrees, and Detour used to crash on taking such a tile), files that claim gigabytes from
// a few bytes, and garbage. Each start goes from the menu into a new game, where the level's
// tiles are made, and must pass with exactly one warning that names the file; the assets' own
// file starts without one.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/TempDir.h"
#include "engine/navigation/NavTileStore.h"
#include "fuzz/WalkableMeshInvariants.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"(start
until scene == MenuGame within 15
until active StartGame within 2
click StartGame
until scene == Playing within 10
until inactive UiConvertMap within 6
if active TutorialStart then tap 0.5 0.5
until inactive TutorialStart within 1
stick 0 1 for 2
wait 3
expect scene == Playing
)";

// The assets' baked file with every tile changed by `spoil` (the keys stay, so the level takes
// them).
std::string Baked(const std::function<void(std::vector<unsigned char>&)>& spoil) {
    const std::string bytes = test::ReadFile(NavTileStore::DefaultFile());
    const std::unique_ptr<NavTileStore> store =
        NavTileStore::Parse(bytes, NavMeshBuildSettings{}, "baked");
    if (!store) return {};
    std::string body;
    std::uint32_t count = 0;
    store->ForEach([&](std::string_view key, const NavTileStore::Tile& t) {
        std::vector<unsigned char> d = t.data;
        if (!d.empty()) spoil(d);
        body += fuzz::TileEntry(key, t.polygons, std::string(d.begin(), d.end()));
        ++count;
    });
    return fuzz::TileFile(body, count);
}

// Detour tile data without its links: the count 0 and their bytes taken out.
void NoLinks(std::vector<unsigned char>& d) {
    dtMeshHeader h;
    std::memcpy(&h, d.data(), sizeof h);
    const auto align4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
    const size_t at = align4(sizeof(dtMeshHeader)) +
                      align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount)) +
                      align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    d.erase(d.begin() + static_cast<std::ptrdiff_t>(at),
            d.begin() + static_cast<std::ptrdiff_t>(
                            at + align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount))));
    h.maxLinkCount = 0;
    std::memcpy(d.data(), &h, sizeof h);
}

struct Case {
    const char* name;
    std::function<std::string()> file;
    // Warnings expected that name the file.
    int warnings = 1;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class BadWalkableMeshStartTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadWalkableMeshStartTest, StartsWithOneWarning) {
    test::TempDir tmp;
    const fs::path mesh = tmp.path() / "crafted-tiles.bin";
    const fs::path script = tmp.path() / "start.play";
    const fs::path out = tmp.path() / "out.txt";
    const std::string bytes = GetParam().file();
    ASSERT_FALSE(bytes.empty());
    test::WriteFile(mesh, bytes);
    test::WriteFile(script, kScript);
    fs::create_directories(tmp.path() / "data");
    const std::string command = std::string("'") + GW_GAME_BINARY + "' --headless --data-dir '" +
                                (tmp.path() / "data").string() + "' --walkable-mesh '" +
                                mesh.string() + "' --play '" + script.string() + "' > '" +
                                out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = test::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit (signal " << WTERMSIG(status) << ")\n"
                                   << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("1 passed, 0 failed"), std::string::npos) << output;
    int warnings = 0;
    std::istringstream lines(output);
    for (std::string l; std::getline(lines, l);)
        warnings += l.find("crafted-tiles.bin") != std::string::npos &&
                    l.find("refused") != std::string::npos;
    EXPECT_EQ(warnings, GetParam().warnings) << output;
    // The largest child this test has waited for is the game: it took no more memory than a
    // start takes (a few tens of MB; a few hundred under the sanitizers), not what the file
    // claimed.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    EXPECT_LT(children.ru_maxrss, 1024L * 1024) << "peak KB of the game";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadWalkableMeshStartTest,
    ::testing::Values(Case{"Baked", [] { return test::ReadFile(NavTileStore::DefaultFile()); }, 0},
                      Case{"NoLinks", [] { return Baked(NoLinks); }},
                      Case{"Claims8GiB",
                           [] {
                               const std::string entry = fuzz::TileEntry("key", 0, "");
                               return fuzz::TileFile(entry, 1, std::uint64_t{8} << 30);
                           }},
                      Case{"Claims64GiBIn80Bytes",
                           [] { return fuzz::TileFile("", 0, std::uint64_t{64} << 30); }},
                      Case{"Garbage", [] { return std::string(4096, '\x5a'); }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gw
