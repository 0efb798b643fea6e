#pragma once
// Platform preferences kept in memory and, given a file, saved to it after every change (a JSON
// object; written to a fresh temporary file, created exclusively and readable by the owner only,
// and renamed over the old one). A damaged file (or a directory, or anything else that cannot be
// read as one) is set aside as "<file>.damaged-<UTC time>" ("-2", "-3"... when taken, so an
// earlier one is never overwritten), reported, and the preferences start empty.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/services/NativePrefs.h"

namespace gw {

class OfflineNativePrefs final : public NativePrefs {
  public:
    // Memory only.
    OfflineNativePrefs() = default;
    explicit OfflineNativePrefs(std::filesystem::path file);

    std::string GetString(std::string_view key, std::string_view fallback) const override;
    int GetInt(std::string_view key, int fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    using Values = std::map<std::string, std::variant<std::string, int>, std::less<>>;
    // Every value, in key order.
    const Values& values() const { return values_; }

  private:
    void Save() const;

    std::filesystem::path file_;
    Values values_;
};

}  // namespace gw
