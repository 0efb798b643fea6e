/*
 * Appends time-stamped lines to a log file and flushes each one. Install builds the sink and
 * passes ownership to Log only if the file opened; otherwise the sink is destroyed and -1
 * returned. A sink without a file ignores writes.
 */
#include "engine/FileLogSink.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/DataDir.h"

namespace gw {

namespace {

// "2024-05-01T12:34:56.789Z"
void FormatUtcNow(char (&out)[32]) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts agree: 1714566896789 ms leaves
    // 789.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char date[24];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(out, sizeof out, "%s.%03dZ", date, static_cast<int>(millis));
}

}  // namespace

FileLogSink::FileLogSink(const std::filesystem::path& dataDir) : path_(dataDir / kFileName) {
    if (!EnsureDataDir(dataDir)) return;
    // "e": close on exec, so a launched browser or helper does not inherit the log.
    file_.reset(std::fopen(path_.c_str(), "ae"));
    if (!file_) {
        // Not yet installed, so logging from here cannot reach this sink.
        Log::Warning("Cannot open the log file {}: {}", path_.string(),
                     std::error_code(errno, std::generic_category()).message());
    }
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    char stamp[32];
    FormatUtcNow(stamp);
    // Held across all four stdio calls, since each locks the stream only for itself and another
    // thread's text could slip in between.
    std::lock_guard lock(mutex_);
    std::fprintf(file_.get(), "%s [%s] ", stamp, ToString(level));
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

int FileLogSink::Install(const std::filesystem::path& dataDir) {
    auto sink = std::make_unique<FileLogSink>(dataDir);
    if (!sink->IsOpen()) return -1;
    return Log::AddSink(std::move(sink));
}

}  // namespace gw
