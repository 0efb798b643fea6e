#pragma once
// What must hold for any bytes in three more files the game reads, checked by their fuzzers and
// by the corpus replay test alike:
//
// - the remote-configuration document (remote_config.json): a fetch of a document that is not a
//   JSON object fails; one that is answers every key as the document says it;
// - the native preferences (native_prefs.json, where the consent form keeps its strings): a
//   damaged file is set aside with its bytes and the preferences start empty; a good one gives
//   its strings and integers, and written out after a change reads back the same;
// - a language table (assets/lang/*.json): refused with a line naming it, or read as the
//   document says, found by its name, and its terms shown when it is the current language.
//
// The first two are read from a file, as the game reads them: the fuzzer writes each input to a
// scratch directory of its own.

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/ServiceScheduler.h"
#include "engine/services/offline/OfflineNativePrefs.h"
#include "engine/services/offline/OfflineRemoteConfig.h"
#include "engine/ui/Localization.h"

namespace gw::fuzz {

// A directory of this process's own, emptied for each input and removed at exit.
class ScratchDir {
  public:
    ScratchDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("gw-fuzz-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Fresh() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
        return path_;
    }

  private:
    std::filesystem::path path_;
};

inline ScratchDir& Scratch() {
    static ScratchDir dir;
    return dir;
}

inline bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plain decimal integer (an optional '-', digits) within 64 bits, spelled out on its own.
inline std::optional<std::int64_t> PlainLong(std::string_view s) {
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // The magnitude, at most 2^63 (the most negative integer's).
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    std::uint64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (v > (kLimit - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    if (!negative && v == kLimit) return std::nullopt;
    return negative ? static_cast<std::int64_t>(~v + 1) : static_cast<std::int64_t>(v);
}

// What `GetLong` must give for a value: integers as they are (a larger unsigned one as the
// largest), a number with a fraction cut toward zero and saturated (not a number: 0), true and
// false 1 and 0, a string that spells an integer that integer, anything else 0.
inline bool LongAsSaid(const nlohmann::json& v, std::int64_t got) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        return got == (u > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(u));
    }
    if (v.is_number_integer()) return got == v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isnan(d)) return got == 0;
        if (d >= 0x1p63) return got == kMax;
        if (d < -0x1p63) return got == kMin;
        // Cut toward zero: no further from zero than the number, and less than one short of it.
        const double g = static_cast<double>(got);
        return d >= 0 ? (g <= d && d - g < 1) : (g >= d && g - d < 1);
    }
    if (v.is_boolean()) return got == (v.get<bool>() ? 1 : 0);
    if (v.is_string()) return got == PlainLong(v.get<std::string>()).value_or(0);
    return got == 0;
}

// Returns false when an invariant is broken.
inline bool RemoteConfigHoldsUp(std::string_view text) {
    const std::filesystem::path file = Scratch().Fresh() / "remote_config.json";
    if (!WriteBytes(file, text)) return false;
    ServiceScheduler scheduler;
    RemoteConfigBehaviour behaviour;
    behaviour.source = file;
    behaviour.fetchDelaySeconds = 0;
    OfflineRemoteConfig config(scheduler, behaviour);
    const ServiceTask fetch = config.FetchAsync(std::chrono::seconds(0));
    scheduler.RunUntilIdle();
    const ServiceTask activate = config.ActivateAsync();
    scheduler.RunUntilIdle();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        // The fetch fails and nothing is taken.
        return fetch.IsFaulted() && config.Info().lastFetchStatus == LastFetchStatus::Failure &&
               activate.IsCompletedSuccessfully() && !activate.result() &&
               !config.GetString("Time_Show_Ads") && config.GetLong("Time_Show_Ads") == 0;
    }
    if (!fetch.IsCompletedSuccessfully() ||
        config.Info().lastFetchStatus != LastFetchStatus::Success ||
        !activate.IsCompletedSuccessfully())
        return false;
    for (const auto& [key, value] : doc.items()) {
        const std::optional<std::string> s = config.GetString(key);
        if (!s || *s != (value.is_string() ? value.get<std::string>() : value.dump())) return false;
        if (!LongAsSaid(value, config.GetLong(key))) return false;
    }
    // A key the document lacks is none.
    const std::string absent = "\x01no such key";
    return doc.contains(absent) || (!config.GetString(absent) && config.GetLong(absent) == 0);
}

// Whether a preference holds a string (told apart from the fallback by asking with two), and
// which.
inline std::optional<std::string> PrefString(const NativePrefs& p, const std::string& key) {
    const std::string a = p.GetString(key,
                                      "\x01"
                                      "a");
    return a == p.GetString(key,
                            "\x01"
                            "b")
               ? std::optional(a)
               : std::nullopt;
}
inline std::optional<int> PrefInt(const NativePrefs& p, const std::string& key) {
    const int a = p.GetInt(key, 1);
    return a == p.GetInt(key, 2) ? std::optional(a) : std::nullopt;
}

// Returns false when an invariant is broken.
inline bool NativePrefsHoldUp(std::string_view text) {
    const std::filesystem::path dir = Scratch().Fresh();
    const std::filesystem::path file = dir / "native_prefs.json";
    if (!WriteBytes(file, text)) return false;
    OfflineNativePrefs prefs(file);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        // Damaged: set aside, its bytes kept under another name, and the preferences empty.
        bool kept = false;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            kept = kept || (e.path() != file && ReadBytes(e.path()) == text);
        return kept && !std::filesystem::exists(file) && !PrefString(prefs, "ConsentStatus") &&
               !PrefInt(prefs, "ConsentStatus");
    }
    const auto readsAsSaid = [](const NativePrefs& p, const std::string& key,
                                const nlohmann::json& v) {
        const std::optional<std::string> s = PrefString(p, key);
        const std::optional<int> i = PrefInt(p, key);
        if (v.is_string()) return s == v.get<std::string>() && !i;
        if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            v.get<std::int64_t>() <= std::numeric_limits<int>::max())
            return i == v.get<int>() && !s;
        // Anything else is no string; as an integer it is none or, for a whole number, that
        // number.
        if (s) return false;
        if (!i) return true;
        return v.is_number() && static_cast<double>(*i) == v.get<double>();
    };
    for (const auto& [key, value] : doc.items())
        if (!readsAsSaid(prefs, key, value)) return false;
    // A change writes the file; read back, it says the same of every key.
    const std::string changed = "\x01written";
    prefs.SetString(changed, "yes");
    const OfflineNativePrefs again(file);
    if (PrefString(again, changed) != "yes") return false;
    for (const auto& [key, value] : doc.items()) {
        if (key == changed) continue;
        if (PrefString(again, key) != PrefString(prefs, key) ||
            PrefInt(again, key) != PrefInt(prefs, key))
            return false;
    }
    return true;
}

// The English table, for a language table to fall back on.
inline const Localization::Table& EnglishTable() {
    static const Localization::Table english = [] {
        std::optional<Localization::Table> t = Localization::ParseTable(
            ReadBytes(std::filesystem::path(GW_ASSETS_DIR) / "lang" / "English.json"),
            "English.json");
        if (t) return *t;
        Localization::Table none;
        none.name = std::string(Localization::kFallbackLanguage);
        return none;
    }();
    return english;
}

// Returns false when an invariant is broken.
inline bool LanguageTableHoldsUp(std::string_view text) {
    std::optional<Localization::Table> t;
    {
        LogCapture log;
        t = Localization::ParseTable(text, "fuzz-lang.json");
        if (!t) {
            bool named = false;
            for (const std::string& l : log.Lines())
                named = named || l.find("fuzz-lang.json") != std::string::npos;
            return named;
        }
    }
    // Read as the document says: its name, code, switch and every term that is a text.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || t->name.empty() || doc.value("language", std::string()) != t->name)
        return false;
    const auto code = doc.find("code");
    if (t->code != (code != doc.end() && code->is_string() ? code->get<std::string>() : ""))
        return false;
    const auto enabled = doc.find("enabled");
    if (t->enabled != (enabled == doc.end() || !enabled->is_boolean() || enabled->get<bool>()))
        return false;
    size_t texts = 0;
    for (const auto& [term, value] : doc["terms"].items()) {
        if (!value.is_string()) continue;
        ++texts;
        const auto it = t->terms.find(term);
        if (it == t->terms.end() || it->second != value.get<std::string>()) return false;
    }
    if (texts != t->terms.size()) return false;
    // Written out and read again, the same table.
    nlohmann::json out = {{"language", t->name}, {"code", t->code}, {"enabled", t->enabled}};
    out["terms"] = nlohmann::json::object();
    for (const auto& [term, value] : t->terms) out["terms"][term] = value;
    const std::optional<Localization::Table> back =
        Localization::ParseTable(out.dump(), "fuzz-lang-again.json");
    if (!back || back->name != t->name || back->code != t->code || back->enabled != t->enabled ||
        back->terms != t->terms)
        return false;
    // With English beside it: its terms are found in it, and shown while it is current.
    Localization loc;
    loc.AddTable(EnglishTable());
    loc.AddTable(*t);
    for (const auto& [term, value] : t->terms)
        if (loc.Find(t->name, term) != value) return false;
    if (t->enabled && loc.SetCurrentLanguage(t->name) && loc.currentLanguage() == t->name) {
        for (const auto& [term, value] : t->terms)
            if (loc.Get(term) != value) return false;
    }
    // A term no table has shows as itself.
    const std::string none = "\x01no such term";
    return t->terms.count(none) || EnglishTable().terms.count(none) || loc.Get(none) == none;
}

}  // namespace gw::fuzz
