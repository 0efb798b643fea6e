/*
 * Keeps string and integer preferences in memory, backed by a JSON file. The constructor reads the
 * file once, reads are then served from the map, and each change rewrites the whole file through
 * Save. With an empty path nothing is read or written, and the values last only as long as the
 * object.
 */
#include "engine/services/offline/OfflineNativePrefs.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace gw {

OfflineNativePrefs::OfflineNativePrefs(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    RemoveStaleTemps(file_);
    const FileText read = ReadWholeFile(file_);
    if (read.missing()) return;  // a first run
    nlohmann::json doc;
    std::string problem = read.problem;
    if (read.ok()) {
        // With exceptions off, bad JSON comes back as a discarded value, which is not an object
        // and so takes the damaged path below.
        doc = nlohmann::json::parse(read.text, nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object()) problem = doc.is_discarded() ? "not JSON" : "not a JSON object";
    }
    if (!read.ok() || !doc.is_object()) {
        // Kept whole under a name no earlier damaged file holds: the consent answers in it may
        // still be read by hand.
        std::string error;
        // Moving the file away also keeps the next Save from overwriting it. Text that was read
        // but is no JSON object is labelled "damaged".
        const auto aside = SetAside(
            file_,
            read.ok() || read.status != FileText::Status::Unreadable ? "damaged" : "unreadable",
            error);
        if (aside.empty())
            Log::Error(
                "Native preferences {}: {}, and it could not be set aside ({}); starting empty",
                file_.string(), problem, error);
        else
            Log::Error("Native preferences {}: {}; set aside as {}, starting empty", file_.string(),
                       problem, aside.string());
        return;
    }
    // The consent answers are the player's alone, whatever mode an older build gave the file.
    KeepPrivate(file_);
    // Integers must fit an int: 3000000000 is skipped with a warning, as are 1.5 and true. Skipped
    // keys are not in the map, so the next Save leaves them out of the file.
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number_integer() &&
                   value.get<long long>() >= std::numeric_limits<int>::min() &&
                   value.get<long long>() <= std::numeric_limits<int>::max()) {
            values_[key] = value.get<int>();
        } else {
            Log::Warning(
                "Native preferences {}: key \"{}\" is neither a string nor an integer; "
                "ignored",
                file_.string(), EscapeForLog(key));
        }
    }
}

// A key that holds an integer gives the fallback; values are not converted between the two types.
std::string OfflineNativePrefs::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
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

// Replaces an earlier value under the key even if that was a string.
void OfflineNativePrefs::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    Save();
}

void OfflineNativePrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Deleting an absent key changes nothing, so the file is not rewritten.
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

void OfflineNativePrefs::Save() const {
    if (file_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    // Named members, not a structured binding: clang 14 (the fuzz build) cannot capture one.
    for (const auto& entry : values_)
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    std::string text;
    // By default dump throws on invalid UTF-8, hence the second attempt with another error
    // handler.
    try {
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        // Only text that is not UTF-8 gets here; replacement characters beat losing the file.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    // A bare file name has no parent directory to create.
    if (file_.has_parent_path()) EnsureDataDir(file_.parent_path());
    // A failed write is only logged; the values in memory stay, and the next change tries to write
    // them all again.
    if (const std::string error = ReplaceFile(file_, text); !error.empty())
        Log::Error("Native preferences {}: {}", file_.string(), error);
}

}  // namespace gw
