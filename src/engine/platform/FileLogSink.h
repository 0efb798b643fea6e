#pragma once
// Log sink that appends every line to `gloamwick.log` in the data directory, one line each as
//   2024-05-01T12:34:56.789Z [warning] the message
// (UTC time, the level, the message). Each line is flushed as it is written, so a crash keeps
// everything logged before it. Lines are whole even when several threads log at once.
//
// The file is the player's: created 0600, never opened through a link planted at its name, and
// free of the player's home directory (written "~"). A message is always one line: a newline or
// other control character in it (from a value read out of a file) is written escaped, so no
// value can forge a line of its own.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace gw {

class FileLogSink final : public LogSink {
  public:
    static constexpr std::string_view kFileName = "gloamwick.log";

    // Opens (creating the directory and file if needed) `dataDir/gloamwick.log` for appending.
    // When that fails the sink logs a warning and then drops its lines.
    explicit FileLogSink(const std::filesystem::path& dataDir);
    // With the home directory to hide given (tests).
    FileLogSink(const std::filesystem::path& dataDir, std::string home);

    void Write(LogLevel level, std::string_view line) override;

    bool IsOpen() const { return file_ != nullptr; }
    const std::filesystem::path& FilePath() const { return path_; }

    // Creates a sink for `dataDir` and installs it; returns the id for `Log::RemoveSink`, or -1
    // when the file could not be opened.
    static int Install(const std::filesystem::path& dataDir);

    // `line` as written to the file: escaped, the home directory as "~".
    std::string Clean(std::string_view line) const;

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::filesystem::path path_;
    std::string home_;
    std::unique_ptr<std::FILE, Closer> file_;
    std::mutex mutex_;
};

}  // namespace gw
