#include "engine/persistence/FileKeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace gw {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kFormat = "gloamwick-prefs";
constexpr int kVersion = 1;

json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Through double: the shortest text of the double reads back to exactly this float.
    return static_cast<double>(f);
}

bool FloatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        const double d = j.get<double>();
        // Out of float range is not a value this store wrote.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

}  // namespace

FileKeyStore::FileKeyStore(fs::path dataDir) : dir_(std::move(dataDir)), file_(dir_ / kFileName) {
    SetSource(file_.string());
    EnsureDataDir(dir_);
    Load();
}

std::string FileKeyStore::SerializeDocument(const Values& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) {
        json e;
        if (const int* i = std::get_if<int>(&value)) {
            e["type"] = "int";
            e["value"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e["type"] = "float";
            e["value"] = FloatToJson(*f);
        } else {
            e["type"] = "string";
            e["value"] = std::get<std::string>(value);
        }
        entries[key] = std::move(e);
    }
    const json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(entries)}};
    try {
        return doc.dump(2) + "\n";
    } catch (const json::type_error&) {
        // Only text that is not UTF-8 gets here (a key or value built from raw bytes). Writing it
        // with replacement characters beats losing the whole store.
        Log::Warning("Key store: a key or string value is not valid UTF-8; stored with U+FFFD");
        return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    }
}

std::string FileKeyStore::ParseDocument(std::string_view text, Values& out) {
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return "not JSON";
    if (!doc.is_object()) return "not a JSON object";
    const auto format = doc.find("format");
    if (format == doc.end() || *format != kFormat) return "not a key store file";
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || *version != kVersion)
        return "unsupported version";
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "no values object";

    Values result;
    for (const auto& [key, e] : values->items()) {
        if (!e.is_object()) return "entry \"" + key + "\" is not an object";
        const auto type = e.find("type");
        const auto value = e.find("value");
        if (type == e.end() || !type->is_string() || value == e.end())
            return "entry \"" + key + "\" lacks a type or value";
        const auto& t = type->get_ref<const std::string&>();
        if (t == "int") {
            // 5.0 for 5, as an older or hand-edited file may hold: the same whole number.
            if (value->is_number_float()) {
                const double d = value->get<double>();
                if (std::isfinite(d) && d == std::trunc(d) &&
                    d >= double{std::numeric_limits<int>::min()} &&
                    d <= double{std::numeric_limits<int>::max()}) {
                    result.emplace(key, static_cast<int>(d));
                    continue;
                }
            }
            if (!value->is_number_integer()) return "entry \"" + key + "\" is not an integer";
            // Unsigned values above int64 max read as 0 through get<int64_t>, so check both ways.
            if (value->is_number_unsigned() &&
                value->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()})
                return "entry \"" + key + "\" is out of range";
            const auto v = value->get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return "entry \"" + key + "\" is out of range";
            result.emplace(key, static_cast<int>(v));
        } else if (t == "float") {
            float f = 0;
            if (!FloatFromJson(*value, f)) return "entry \"" + key + "\" is not a float";
            result.emplace(key, f);
        } else if (t == "string") {
            if (!value->is_string()) return "entry \"" + key + "\" is not a string";
            result.emplace(key, value->get<std::string>());
        } else {
            return "entry \"" + key + "\" has unknown type \"" + t + "\"";
        }
    }
    out = std::move(result);
    return {};
}

void FileKeyStore::Load() {
    // What a process killed mid-flush left behind is of no use: its store is the old file.
    RemoveStaleTemps(file_);
    FileText read = ReadWholeFile(file_);
    switch (read.status) {
        case FileText::Status::Missing:
            return;  // a first run
        case FileText::Status::NotAFile:
        case FileText::Status::TooLarge:
            SetAside("damaged", read.problem);
            return;
        case FileText::Status::Unreadable:
            // Not proof of damage, but the first flush would replace it: keep it aside whole.
            SetAside("unreadable", "cannot be read: " + read.problem);
            return;
        case FileText::Status::Ok:
            break;
    }
    Values values;
    // An empty file parses as damaged.
    const std::string error = ParseDocument(read.text, values);
    if (!error.empty()) {
        SetAside("damaged", error);
        return;
    }
    KeepPrivate(file_);
    Reset(std::move(values));
}

void FileKeyStore::SetAside(std::string_view tag, std::string_view reason) {
    std::string error;
    const fs::path aside = gw::SetAside(file_, tag, error);
    if (aside.empty()) {
        Log::Warning(
            "Key store {} {} ({}) and could not be moved aside ({}); starting from defaults",
            file_.string(), tag == "damaged" ? "is damaged" : "is unusable", EscapeForLog(reason),
            error);
        return;
    }
    Log::Warning("Key store {} {} ({}); moved it to {} and starting from defaults", file_.string(),
                 tag == "damaged" ? "is damaged" : "is unusable", EscapeForLog(reason),
                 aside.string());
}

bool FileKeyStore::Flush() {
    if (!HasUnflushedChanges()) {
        MarkFlushed();
        return true;
    }
    EnsureDataDir(dir_);
    // A fresh name each time, created exclusively: a link or file planted at a temporary name is
    // never written through.
    const fs::path temp = UniqueTempPath(file_);
    if (!WriteTemp(temp, SerializeDocument(All())) || !CommitTemp(temp, file_)) {
        // Only a file this flush created is removed (a name taken by something else fails the
        // exclusive creation before anything is written).
        if (createdTemp_ == temp) ::unlink(temp.c_str());
        createdTemp_.clear();
        return false;
    }
    createdTemp_.clear();
    MarkFlushed();
    return true;
}

bool FileKeyStore::WriteTemp(const fs::path& temp, std::string_view contents) {
    std::string error;
    UniqueFd fd(CreateExclusive(temp, error));
    if (fd.get() < 0) {
        Log::Warning("Key store: cannot create {}: {}", temp.string(), error);
        return false;
    }
    createdTemp_ = temp;
    error = WriteAllAndSync(fd.get(), contents);
    if (!error.empty()) {
        Log::Warning("Key store: {} {}", error, temp.string());
        return false;
    }
    if (fd.Close() != 0) {
        Log::Warning("Key store: cannot close {}: {}", temp.string(), ErrnoText(errno));
        return false;
    }
    return true;
}

bool FileKeyStore::CommitTemp(const fs::path& temp, const fs::path& target) {
    const std::string error = CommitReplacement(temp, target);
    if (!error.empty()) {
        Log::Warning("Key store: {} ({})", error, target.string());
        return false;
    }
    return true;
}

}  // namespace gw
