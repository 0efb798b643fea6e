#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace gw {
namespace {

// Restores the terminal's level whatever a case set.
class LogRoutineTest : public ::testing::Test {
  protected:
    void TearDown() override { Log::SetStderrLevel(LogLevel::Warning); }
};

// A routine line reaches the other sinks at its own level but not the terminal; an ordinary
// warning or error still does.
TEST_F(LogRoutineTest, RoutineLinesStayOffTheTerminal) {
    struct Case {
        LogLevel level;
        bool routine;
        bool onTerminal;
    };
    const Case cases[] = {
        {LogLevel::Error, true, false},   {LogLevel::Warning, true, false},
        {LogLevel::Info, true, false},    {LogLevel::Error, false, true},
        {LogLevel::Warning, false, true}, {LogLevel::Info, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.level)) + (c.routine ? " routine" : " ordinary"));
        LogCapture capture;
        ::testing::internal::CaptureStderr();
        if (c.routine)
            Log::Routine(c.level, "no consent form here {}", 1);
        else
            Log::Write(c.level, "no consent form here 1");
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(capture.Contains("no consent form here 1"));
        EXPECT_EQ(terminal.find("no consent form here 1") != std::string::npos, c.onTerminal)
            << terminal;
    }
}

// A terminal that shows info lines (verbose) shows routine ones too.
TEST_F(LogRoutineTest, VerboseTerminalShowsRoutineLines) {
    Log::SetStderrLevel(LogLevel::Info);
    ::testing::internal::CaptureStderr();
    Log::Routine(LogLevel::Error, "CMP: START :isCMPConsent: {}", "False");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(terminal.find("[error] CMP: START :isCMPConsent: False"), std::string::npos)
        << terminal;
}

}  // namespace
}  // namespace gw
