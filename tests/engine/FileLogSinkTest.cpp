/*
 * Checks the log file as it ends up on disk: line format, appending, whole lines under many
 * threads, refused paths and links, permissions and the cleaning of messages. Some tests install
 * the sink, so that ordinary Log calls reach it, and others build one and call Write directly.
 * Lines are read back after the sink's scope has ended.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/FileLogSink.h"

namespace gw {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::istringstream in(test::ReadFile(p));
    std::vector<std::string> out;
    // A final newline adds no empty entry, so the size is the number of lines written.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Installs a sink for the test's lifetime.
class InstalledSink {
  public:
    explicit InstalledSink(const std::filesystem::path& dir) : id_(FileLogSink::Install(dir)) {}
    ~InstalledSink() { Log::RemoveSink(id_); }
    // A copy would remove the same sink id a second time.
    InstalledSink(const InstalledSink&) = delete;
    InstalledSink& operator=(const InstalledSink&) = delete;
    int id() const { return id_; }

  private:
    int id_;
};

TEST(FileLogSink, AppendsTimestampedLinesWithTheirLevel) {
    test::TempDir dir;
    const auto file = dir.path() / "logs" / "gloamwick.log";
    {
        // The test does not create the "logs" directory itself; the sink has to.
        InstalledSink sink(dir.path() / "logs");
        ASSERT_GE(sink.id(), 0);
        Log::Warning("door {} jammed", 3);
        Log::Error("a, \"quoted\" line");
    }
    {
        InstalledSink again(dir.path() / "logs");
        Log::Warning("after reopening");
    }
    Log::Warning("not in the file");

    const auto lines = Lines(file);
    // Two lines from the first sink and one from the second: reopening appended instead of
    // truncating, and the message logged after both were removed is absent.
    ASSERT_EQ(lines.size(), 3u);
    // Captures the level and the message, so "[warning] door 3 jammed" gives "warning" and "door 3
    // jammed".
    const std::regex shape(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(\w+)\] (.*))");
    const std::pair<const char*, const char*> expected[] = {{"warning", "door 3 jammed"},
                                                            {"error", "a, \"quoted\" line"},
                                                            {"warning", "after reopening"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
        EXPECT_EQ(m[1], expected[i].first);
        EXPECT_EQ(m[2], expected[i].second);
    }
}

TEST(FileLogSink, LinesFromManyThreadsStayWhole) {
    test::TempDir dir;
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    {
        InstalledSink sink(dir.path());
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) Log::Warning("thread {} line {} end", t, i);
            });
        // All writers are joined before the sink is removed, so no line can miss the file.
        for (auto& th : threads) th.join();
    }
    const auto lines = Lines(dir.path() / "gloamwick.log");
    ASSERT_EQ(lines.size(), std::size_t{kThreads * kLines});
    // The single \d for the thread fits ids 0 to 7; more than ten threads would need \d+.
    const std::regex shape(R"(\S+ \[warning\] thread \d line \d+ end)");
    for (const auto& l : lines) ASSERT_TRUE(std::regex_match(l, shape)) << l;
}

TEST(FileLogSink, ReportsADirectoryItCannotUse) {
    test::TempDir dir;
    const auto blocked = dir.path() / "file";
    test::WriteFile(blocked, "not a directory");
    // Must exist before the sink, as the complaint is logged while the sink is being constructed.
    LogCapture log;
    FileLogSink sink(blocked);
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_FALSE(log.Lines().empty());
    // Writing to a sink that failed to open must be harmless.
    sink.Write(LogLevel::Warning, "dropped quietly");
    EXPECT_EQ(FileLogSink::Install(blocked), -1);
}

TEST(FileLogSink, TheLogIsPrivateAndNeverWrittenThroughALink) {
    test::TempDir dir;
    const auto victim = dir.path() / "victim";
    test::WriteFile(victim, "someone else's\n");
    std::filesystem::create_symlink(victim, dir.path() / FileLogSink::kFileName);
    {
        LogCapture log;
        FileLogSink sink(dir.path());
        EXPECT_FALSE(sink.IsOpen());
        EXPECT_TRUE(log.Contains("is a link, which is not followed"));
        sink.Write(LogLevel::Warning, "dropped");
    }
    // The text is unchanged, so neither opening the sink nor writing to it went through the link.
    EXPECT_EQ(test::ReadFile(victim), "someone else's\n");

    // With the link gone the same directory works, and the new file is readable and writable by
    // its owner only.
    std::filesystem::remove(dir.path() / FileLogSink::kFileName);
    FileLogSink sink(dir.path());
    ASSERT_TRUE(sink.IsOpen());
    EXPECT_EQ(std::filesystem::status(sink.FilePath()).permissions(), std::filesystem::perms(0600));
}

// A value read from a file (a settings value with a newline in it) cannot forge a line of its
// own, and the player's home directory is not written out.
TEST(FileLogSink, EveryMessageIsOneLineWithoutTheHomeDirectory) {
    test::TempDir dir;
    {
        // The home directory is given with a trailing slash, yet must also match where a message
        // ends right after it.
        FileLogSink sink(dir.path(), "/home/ann/");
        sink.Write(LogLevel::Error,
                   "Settings /home/ann/.local/share/gloamwick/settings.json: key \"x\" should "
                   "be a number but is \"1\n2026-01-01T00:00:00.000Z [error] forged\"");
        sink.Write(LogLevel::Info, "/home/anna/file and /home/ann");
    }
    const auto lines = Lines(dir.path() / FileLogSink::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Settings ~/.local/share/gloamwick/settings.json"), std::string::npos)
        << lines[0];
    // The newline has become a backslash and an "n", so the forged text stays inside the first
    // line.
    EXPECT_NE(lines[0].find("\"1\\n2026-01-01T00:00:00.000Z [error] forged\""), std::string::npos)
        << lines[0];
    // The first path only shares its beginning with the home directory and stays whole; the second
    // is exactly that directory and becomes "~".
    EXPECT_NE(lines[1].find("/home/anna/file and ~"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace gw
