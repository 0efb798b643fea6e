#pragma once
// Diagnostic log. Lines go to every installed sink (stderr by default, the data directory's log
// file once the application has one). The game's own log formats are written through here too,
// so tests can read them back from a capturing sink.

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Process-wide log front. The sinks are owned here; `AddSink` returns an id for `RemoveSink`.
class Log {
  public:
    static void Write(LogLevel level, std::string_view line);
    // A line of normal play that needs nobody's action, whatever its level (a level some
    // callers fix for their own reasons): every sink keeps it at that level, but the terminal
    // shows it only when it shows info lines too (verbose).
    static void WriteRoutine(LogLevel level, std::string_view line);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // A routine line (see `WriteRoutine`): an expected condition such as an offline start with
    // no consent form, no remote configuration or no advertisement to show.
    template <class... A>
    static void Routine(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        WriteRoutine(level, fmt::format(f, std::forward<A>(a)...));
    }

    static int AddSink(std::unique_ptr<LogSink> sink);
    static void RemoveSink(int id);
    // Lines below this level are dropped (default Info; stderr shows Warning and up unless
    // verbose).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // The built-in stderr sink shows lines at or above this level (default Warning).
    static void SetStderrLevel(LogLevel level);
};

// Captures lines for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return *lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_->clear(); }

  private:
    std::shared_ptr<std::vector<std::string>> lines_;
    int id_ = -1;
};

}  // namespace gw
