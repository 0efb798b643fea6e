/*
 * Tests the sink that appends log lines to gloamwick.log: their format, reopening, concurrent
 * writers and a path that cannot serve as a directory. InstalledSink registers a sink with Log for
 * one scope, and the tests that use it read the file only after that scope has closed.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/FileLogSink.h"
#include "engine/Log.h"

namespace gw {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::istringstream in(test::ReadFile(p));
    std::vector<std::string> out;
    // A newline at the end of the file adds no empty element, so the size is the number of log
    // lines.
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
        // The logs directory does not exist yet, so the sink has to create it.
        InstalledSink sink(dir.path() / "logs");
        ASSERT_GE(sink.id(), 0);
        Log::Warning("door {} jammed", 3);
        Log::Error("a, \"quoted\" line");
    }
    {
        // A second sink on the same file must add to it; if it started the file anew, one line
        // would be left instead of three.
        InstalledSink again(dir.path() / "logs");
        Log::Warning("after reopening");
    }
    Log::Warning("not in the file");

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    // Group 1 is the level and group 2 the message. The time is in UTC with milliseconds.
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
        // Joined while the sink is still installed, so that all 8 x 200 = 1600 lines can reach it.
        for (auto& th : threads) th.join();
    }
    const auto lines = Lines(dir.path() / "gloamwick.log");
    ASSERT_EQ(lines.size(), std::size_t{kThreads * kLines});
    // The match has to cover the whole line, so a torn line or two run together would fail. One
    // digit is enough for threads 0 to 7.
    const std::regex shape(R"(\S+ \[warning\] thread \d line \d+ end)");
    for (const auto& l : lines) ASSERT_TRUE(std::regex_match(l, shape)) << l;
}

TEST(FileLogSink, ReportsADirectoryItCannotUse) {
    test::TempDir dir;
    const auto blocked = dir.path() / "file";
    test::WriteFile(blocked, "not a directory");
    LogCapture log;
    FileLogSink sink(blocked);
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_FALSE(log.Lines().empty());
    sink.Write(LogLevel::Warning, "dropped quietly");
    // A failed install returns -1, which is why the first test asks for an id of at least 0.
    EXPECT_EQ(FileLogSink::Install(blocked), -1);
}

}  // namespace
}  // namespace gw
