/*
 * Keeps string and int values in a map and mirrors them to a single JSON object on disk. The
 * constructor loads the file once and the getters then read only the map. Both setters, and a
 * delete that finds its key, rewrite the whole file through Save. With an empty path nothing is
 * loaded or written, so the store lives in memory only.
 */
#include "engine/OfflineNativePrefs.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"

namespace gw {

OfflineNativePrefs::OfflineNativePrefs(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text parses to a discarded value, which is not an object; an
    // empty file or a root array lands here too. Renaming the file keeps its content from being
    // overwritten by the next Save.
    if (!doc.is_object()) {
        const auto aside = std::filesystem::path(file_.string() + ".damaged");
        std::filesystem::rename(file_, aside, ec);
        Log::Error("Native preferences {} are damaged; set aside as {}, starting empty",
                   file_.string(), aside.string());
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number_integer() &&
                   value.get<long long>() >= std::numeric_limits<int>::min() &&
                   value.get<long long>() <= std::numeric_limits<int>::max()) {
            values_[key] = value.get<int>();
        } else {
            // A fraction such as 1.0, a boolean, or 3000000000 (above the int maximum) ends up
            // here. The key never enters the map, so the next Save drops it from the file.
            Log::Warning(
                "Native preferences {}: key \"{}\" is neither a string nor an integer; "
                "ignored",
                file_.string(), key);
        }
    }
}

std::string OfflineNativePrefs::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    // A key holding an int gives the fallback; nothing is converted between the two types.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int OfflineNativePrefs::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

void OfflineNativePrefs::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    Save();
}

void OfflineNativePrefs::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    Save();
}

void OfflineNativePrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

void OfflineNativePrefs::Save() const {
    if (file_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_)
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // The new content goes to a sibling file first, so a failed write leaves the previous
    // preferences intact.
    const auto tmp = std::filesystem::path(file_.string() + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Flushing brings buffered write errors out before the check, and the enclosing block
        // closes the stream before the rename.
        out.flush();
        if (!out) {
            Log::Error("Native preferences: cannot write {}", tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec) Log::Error("Native preferences: cannot replace {}: {}", file_.string(), ec.message());
}

}  // namespace gw
