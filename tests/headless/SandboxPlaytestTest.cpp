// The sandbox playtests: every script in tests/playtests/sandbox/ is played by the real runner
// with the sandbox room as the game's first scene (the sandbox is not reachable from the menu,
// so a script cannot get there by itself). Each script is one test case.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"
#include "scenes/GameSceneBuilders.h"

namespace {

std::filesystem::path ScriptDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "playtests" / "sandbox";
}

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScriptDir(), ec))
        if (entry.path().extension() == ".play") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SandboxPlaytest : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(SandboxPlaytest, Passes) {
    const std::filesystem::path file = ScriptDir() / (GetParam() + ".play");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const gw::play::ParseResult parsed = gw::play::ParseScript(text.str(), file.string());
    ASSERT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0].message);
    std::ostringstream out;
    gw::play::ScriptRunner runner({}, out);
    runner.onFreshGame = [](gw::Game& g) {
        g.engine().scenes().Register("Loading", 0, [](gw::Scene& s) { BuildSandboxScene(s); });
    };
    EXPECT_TRUE(runner.Play(parsed.script)) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, SandboxPlaytest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
