/*
 * Calls the headless program's entry point inside the test process and checks the status it
 * returns and the text it puts on each stream. Scripts and the data directory are made in a
 * temporary directory per test. The statuses seen here are 0 for a run without failures, 1 when a
 * script fails or cannot be read, and 2 when the arguments are refused. One test skips the program
 * and hands the built-in script straight to the parser.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "headless/Autoplay.h"
#include "headless/HeadlessApp.h"
#include "headless/ScriptParser.h"

namespace gw::play {
namespace {

struct Ran {
    // No test expects -1, so a result that was never filled in cannot pass.
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments start at --headless, without a program name. The two streams are kept apart
// because help belongs on the first and a refusal's usage text on the second.
Ran RunApp(std::vector<std::string> args) {
    std::ostringstream out, err;
    Ran r;
    r.status = RunHeadless(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string Write(const test::TempDir& dir, const std::string& name, const std::string& text) {
    const auto path = dir.path() / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before a run
    // opens the path.
    std::ofstream(path) << text;
    return path.string();
}

TEST(HeadlessAppTest, PlaysEveryScriptAndSumsUp) {
    test::TempDir dir;
    const std::string good = Write(dir, "good.play", "expect scene == Loading\nwait 0.5\n");
    const std::string bad = Write(dir, "bad.play", "wait 0.1\nexpect scene == Playing\n");
    // The good script is listed twice to show that runs are counted, not distinct files: 2 passed,
    // 1 failed.
    const Ran r = RunApp({"--headless", "--play", good, bad, good});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(bad + ":2: expect scene == Playing\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n2 passed, 1 failed\n"), std::string::npos) << r.out;
    // Options after the script show that the list of files ends at the next option.
    const Ran ok = RunApp({"--headless", "--play", good, "--seed", "7", "--dt", "0.02"});
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("1 passed, 0 failed"), std::string::npos);
}

TEST(HeadlessAppTest, ABadScriptReportsEveryBadLineAndRunsNothing) {
    test::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string bad = Write(dir, "bad.play", "prefs Coin 5\nfly 3\nwait soon\nwait 1\n");
    const std::string check = Write(dir, "check.play", "expect pref Coin == 0\n");
    const Ran r = RunApp({"--headless", "--data-dir", data, "--play", bad, check});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(bad + ":2: fly 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(bad + ":3: wait soon\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(bad + ":4:"), std::string::npos) << r.out;
    // The store in the data directory never saw the bad script's prefs line.
    EXPECT_NE(r.out.find("1 passed, 1 failed"), std::string::npos) << r.out;
}

TEST(HeadlessAppTest, MissingScriptFails) {
    const Ran r = RunApp({"--headless", "--play", "/nonexistent/x.play"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("/nonexistent/x.play: cannot read the script"), std::string::npos);
}

TEST(HeadlessAppTest, BadArgumentsAreRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--headless", "--dt", "0"},
             {"--headless", "--dt", "-1"},
             {"--headless", "--dt", "2"},
             {"--headless", "--dt"},
             {"--headless", "--seed", "x"},
             {"--headless", "--seed", "-3"},
             {"--headless", "--frobnicate"},
             {"--headless", "--data-dir"},
             {"--headless", "stray"},
             {"--headless", "--autoplay", "--play", "x.play"},
         }) {
        const Ran r = RunApp(args);
        // The last argument labels a failure, as the loop variable has no name of its own.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST(HeadlessAppTest, HelpPrintsTheUsageAndRunsNothing) {
    for (const char* help : {"--help", "-h"}) {
        const Ran r = RunApp({"--headless", help, "--autoplay"});
        EXPECT_EQ(r.status, 0) << help;
        // Searching backwards from position 0 can match at the very start alone, so nothing may
        // precede the usage text.
        EXPECT_EQ(r.out.rfind("usage: gloamwick --headless", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "") << help;
    }
}

TEST(HeadlessAppTest, TheBuiltInPlaythroughParses) {
    // --autoplay plays the whole-game playtest built into the program; a line the parser
    // refuses would only show when someone runs it.
    const ParseResult parsed = ParseScript(std::string(FullGameScript()), "full-game.play");
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0].message);
    EXPECT_GT(parsed.script.commands.size(), 100u) << "the built-in text is cut short";
}

TEST(HeadlessAppTest, TranscriptShowsTheBoot) {
    const Ran r = RunApp({"--headless", "--seconds", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("[   0.00 s] scene Loading\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("end of the transcript"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace gw::play
