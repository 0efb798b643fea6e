#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/DataFile.h"

namespace gw {

namespace {

class StderrSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override {
        if (level < threshold) return;
        // One line per entry here too, whatever a value from a file held.
        const std::string clean = EscapeForLog(line);
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(clean.size()),
                     clean.data());
    }
    LogLevel threshold = LogLevel::Warning;
};

// The log is the one process-wide service of the engine: every layer writes to it and the sinks
// change rarely, so a function-local registry behind a mutex is simpler than threading a logger
// through every constructor. The analytics dependency check may log from a worker thread.
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, std::unique_ptr<LogSink>>> sinks;
    StderrSink* stderrSink = nullptr;
    int nextId = 1;
    LogLevel minLevel = LogLevel::Debug;

    Registry() {
        auto s = std::make_unique<StderrSink>();
        stderrSink = s.get();
        sinks.emplace_back(0, std::move(s));
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

class CaptureSink final : public LogSink {
  public:
    explicit CaptureSink(std::shared_ptr<std::vector<std::string>> lines)
        : lines_(std::move(lines)) {}
    void Write(LogLevel, std::string_view line) override { lines_->emplace_back(line); }

  private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (level < r.minLevel) return;
    for (auto& [id, sink] : r.sinks) sink->Write(level, line);
}

void Log::WriteRoutine(LogLevel level, std::string_view line) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (level < r.minLevel) return;
    // The terminal is for what someone should act on: a routine line reaches it only when the
    // terminal shows info lines anyway.
    const bool toTerminal = r.stderrSink->threshold <= LogLevel::Info;
    for (auto& [id, sink] : r.sinks)
        if (sink.get() != r.stderrSink || toTerminal) sink->Write(level, line);
}

int Log::AddSink(std::unique_ptr<LogSink> sink) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const int id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sinks, [id](const auto& p) { return p.first == id && id != 0; });
}

void Log::SetMinLevel(LogLevel level) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.minLevel = level;
}

LogLevel Log::MinLevel() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.minLevel;
}

void Log::SetStderrLevel(LogLevel level) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.stderrSink->threshold = level;
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    id_ = Log::AddSink(std::make_unique<CaptureSink>(lines_));
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : *lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace gw
