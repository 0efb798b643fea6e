/*
 * Keeps typed key/value entries in memory through the base class and mirrors them to one JSON
 * file. Construction prepares the directory, then reads the text, validates it with ParseDocument
 * and hands the result to Reset; a file that fails validation is renamed out of the way by
 * SetAside. Flush runs the other way: SerializeDocument, WriteTemp, CommitTemp, and MarkFlushed
 * only once both file steps succeeded. Failures are logged and end in defaults or a false return.
 */
#include "engine/FileKeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/DataDir.h"
#include "engine/Log.h"

namespace gw {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// SerializeDocument writes both constants and ParseDocument demands them, so changing either makes
// existing files fail validation and be set aside on the next load.
constexpr std::string_view kFormat = "gloamwick-prefs";
constexpr int kVersion = 1;

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Closes a POSIX descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Two copies would close the same number twice, and by the second time it may belong to
    // another open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result: a deferred write error can surface only here.
    int Close() {
        const int r = ::close(fd_);
        // Cleared even when close failed, so the destructor does not close the number again.
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// JSON numbers cannot express NaN or infinity, and the library would dump them as null, which
// FloatFromJson refuses. Strings make them survive the round trip.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Through double: the shortest text of the double reads back to exactly this float.
    return static_cast<double>(f);
}

// Integers are accepted as well as fractions, so 3 reads as 3.0f. On false, `out` keeps its old
// value.
bool FloatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        const double d = j.get<double>();
        // Out of float range is not a value this store wrote.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        // The range check comes first because converting a double beyond float's range is
        // undefined behaviour: 1e39 has been refused by now, while 3.4e38 gets here.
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

// Resolution is one second, as in 20240501T123456Z, so two calls can return the same text;
// SetAside adds a number for that case.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

// `file_` is built from `dir_`, which works because the class declares `dir_` first. The directory
// is prepared before Load looks inside it.
FileKeyStore::FileKeyStore(fs::path dataDir) : dir_(std::move(dataDir)), file_(dir_ / kFileName) {
    EnsureDataDir(dir_);
    Load();
}

// The type is stored beside each value because the value alone is ambiguous: the string "nan" and
// a float NaN are written with the same value text.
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

// An empty return means success. One bad entry rejects the whole document, and `out` is assigned
// only at the end, so a failed parse leaves the caller's values untouched.
std::string FileKeyStore::ParseDocument(std::string_view text, Values& out) {
    // With exceptions switched off, a syntax error yields a discarded value, tested next.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return "not JSON";
    if (!doc.is_object()) return "not a JSON object";
    const auto format = doc.find("format");
    if (format == doc.end() || *format != kFormat) return "not a key store file";
    const auto version = doc.find("version");
    // The integer test is needed besides the comparison, since the library treats 1.0 and 1 as
    // equal.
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
            if (!value->is_number_integer()) return "entry \"" + key + "\" is not an integer";
            // Unsigned values above int64 max read as 0 through get<int64_t>, so check both ways.
            if (value->is_number_unsigned() &&
                value->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()})
                return "entry \"" + key + "\" is out of range";
            // The parser stores non-negative integers as unsigned, so 3000000000 was refused
            // above; this second check catches the negative side, such as -3000000000. After both,
            // the cast to int cannot lose anything.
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

// A missing file is silent, an unreadable one is left where it is, and only one that was examined
// and found wrong is moved.
void FileKeyStore::Load() {
    std::error_code ec;
    const fs::file_status st = fs::status(file_, ec);
    // Tested before `ec`, because a missing path can set the error code too and would then be
    // reported as a problem on every first run.
    if (st.type() == fs::file_type::not_found) return;  // a first run
    if (ec) {
        Log::Warning("Key store {}: {}; starting from defaults", file_.string(), ec.message());
        return;
    }
    // A directory at this path would also make the final rename of a later flush fail, so it is
    // moved away like a damaged file.
    if (!fs::is_regular_file(st)) {
        SetAside("not a regular file");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in.is_open()) {
        // Unreadable now (permissions) is not proof of damage: leave the file alone.
        Log::Warning("Key store {} cannot be opened; starting from defaults", file_.string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();  // an empty file leaves `text` empty, which parses as damaged
    Values values;
    const std::string error = ParseDocument(text.str(), values);
    if (!error.empty()) {
        SetAside(error);
        return;
    }
    Reset(std::move(values));
}

void FileKeyStore::SetAside(std::string_view reason) {
    const std::string base = file_.string() + ".damaged-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    // Renaming onto an existing file replaces it silently, so a free name is sought first: the
    // plain stamp, then the stamp with -2, -3 and so on.
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file_, aside, ec);
    if (ec) {
        Log::Warning(
            "Key store {} is damaged ({}) and could not be moved aside ({}); starting "
            "from defaults",
            file_.string(), reason, ec.message());
        return;
    }
    Log::Warning("Key store {} is damaged ({}); moved it to {} and starting from defaults",
                 file_.string(), reason, aside.string());
}

// On failure MarkFlushed is not reached, so the changes still count as unflushed for the next
// call.
bool FileKeyStore::Flush() {
    if (!HasUnflushedChanges()) {
        MarkFlushed();
        return true;
    }
    // The directory may have vanished since construction. If it cannot be made, WriteTemp fails to
    // open its file and logs that.
    EnsureDataDir(dir_);
    // It sits in the same directory because a rename cannot cross file systems.
    const fs::path temp = file_.string() + ".tmp";
    // The short circuit matters: CommitTemp must not run unless the temporary file was completely
    // written and synced.
    if (!WriteTemp(temp, SerializeDocument(All())) || !CommitTemp(temp, file_)) {
        std::error_code ec;
        // The error is ignored because the file may be gone already: never created, or renamed
        // before the directory sync failed.
        fs::remove(temp, ec);
        return false;
    }
    MarkFlushed();
    return true;
}

bool FileKeyStore::WriteTemp(const fs::path& temp, std::string_view contents) {
    // Truncation discards leftovers of an interrupted flush; mode 0600 limits a newly created file
    // to its owner.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        Log::Warning("Key store: cannot create {}: {}", temp.string(), ErrnoText(errno));
        return false;
    }
    // One write may take only part of the data: if 4096 of 5000 bytes are accepted, the next round
    // offers the remaining 904.
    while (!contents.empty()) {
        const ssize_t n = ::write(fd.get(), contents.data(), contents.size());
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            Log::Warning("Key store: cannot write {}: {}", temp.string(), ErrnoText(errno));
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    // Must precede the rename; otherwise the new name could reach the disk before the data, and a
    // power cut would leave an empty or partial store.
    if (::fsync(fd.get()) != 0) {
        Log::Warning("Key store: cannot sync {}: {}", temp.string(), ErrnoText(errno));
        return false;
    }
    if (fd.Close() != 0) {
        Log::Warning("Key store: cannot close {}: {}", temp.string(), ErrnoText(errno));
        return false;
    }
    return true;
}

bool FileKeyStore::CommitTemp(const fs::path& temp, const fs::path& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Log::Warning("Key store: cannot replace {}: {}", target.string(), ErrnoText(errno));
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // From here on, false means the new file is already in place but its rename is not known to be
    // durable.
    if (d.get() < 0) {
        Log::Warning("Key store: cannot open {} to sync it: {}", dir.string(), ErrnoText(errno));
        return false;
    }
    // Some file systems cannot sync a directory at all; the rename itself has happened.
    if (::fsync(d.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Log::Warning("Key store: cannot sync {}: {}", dir.string(), ErrnoText(errno));
        return false;
    }
    return true;
}

}  // namespace gw
