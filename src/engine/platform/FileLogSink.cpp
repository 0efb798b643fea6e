#include "engine/platform/FileLogSink.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/platform/DataDir.h"

namespace gw {

namespace {

// "2024-05-01T12:34:56.789Z"
void FormatUtcNow(char (&out)[32]) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char date[24];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(out, sizeof out, "%s.%03dZ", date, static_cast<int>(millis));
}

}  // namespace

FileLogSink::FileLogSink(const std::filesystem::path& dataDir, std::string home)
    : path_(dataDir / kFileName), home_(std::move(home)) {
    while (home_.size() > 1 && home_.back() == '/') home_.pop_back();
    if (home_ == "/") home_.clear();
    if (!EnsureDataDir(dataDir)) return;
    // Never through a link planted at the name; close on exec, so a launched browser or helper
    // does not inherit the log.
    std::string error;
    const int fd = OpenForAppend(path_, error);
    if (fd >= 0) {
        file_.reset(::fdopen(fd, "a"));
        if (!file_) {
            error = ErrnoText(errno);
            ::close(fd);
        }
    }
    if (!file_) {
        // Not yet installed, so logging from here cannot reach this sink.
        Log::Warning("Cannot open the log file {}: {}", path_.string(), error);
    }
}

FileLogSink::FileLogSink(const std::filesystem::path& dataDir)
    : FileLogSink(dataDir, HomeDirectory()) {}

std::string FileLogSink::Clean(std::string_view line) const {
    // One line per entry whatever a value from a file held, and the player's home named "~".
    std::string out = EscapeForLog(line);
    if (home_.empty()) return out;
    for (std::size_t at = out.find(home_); at != std::string::npos; at = out.find(home_, at)) {
        const std::size_t end = at + home_.size();
        // "/home/ann" but not "/home/anna".
        if (end < out.size() && out[end] != '/') {
            at = end;
            continue;
        }
        out.replace(at, home_.size(), "~");
        at += 1;
    }
    return out;
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    char stamp[32];
    FormatUtcNow(stamp);
    const std::string clean = Clean(line);
    std::lock_guard lock(mutex_);
    std::fprintf(file_.get(), "%s [%s] ", stamp, ToString(level));
    std::fwrite(clean.data(), 1, clean.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

int FileLogSink::Install(const std::filesystem::path& dataDir) {
    auto sink = std::make_unique<FileLogSink>(dataDir);
    if (!sink->IsOpen()) return -1;
    return Log::AddSink(std::move(sink));
}

}  // namespace gw
