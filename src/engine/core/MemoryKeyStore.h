#pragma once
// A key store held in memory: the store of tests and of the headless runtime, and the working set
// under `FileKeyStore`. It records whether anything changed since the last flush and how often
// the game flushed, so tests can check that a write was made durable when it had to be.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/KeyStore.h"

namespace gw {

class MemoryKeyStore : public KeyStore {
  public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    MemoryKeyStore() = default;

    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Nothing to persist: marks the changes as flushed and counts the call.
    bool Flush() override;

    // True when a value was added, changed or removed since the last successful flush. Writing
    // the value a key already holds (same type, same bits) is not a change.
    bool HasUnflushedChanges() const { return dirty_; }
    // Successful flushes so far.
    std::size_t FlushCount() const { return flushCount_; }
    // Every key and value, in key order.
    const Values& All() const { return values_; }

  protected:
    // Where the values come from, for log lines (the file's name).
    void SetSource(std::string source) { source_ = std::move(source); }
    // Replaces the whole content without marking it changed (loading from disk).
    void Reset(Values values);
    void MarkFlushed();

  private:
    void Store(std::string_view key, Value value);
    // Logs, once per key, a read as another type than the key holds.
    void ReportMismatch(const std::string& key, const Value& held, std::string_view wanted) const;

    Values values_;
    std::string source_ = "in memory";
    mutable std::set<std::string, std::less<>> mismatchReported_;
    bool dirty_ = false;
    std::size_t flushCount_ = 0;
};

}  // namespace gw
