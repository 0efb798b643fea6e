/*
 * Translates between language enumerators, their names and POSIX locale strings. The environment
 * lookup picks one locale variable and hands its value to the locale parser, which lowercases it,
 * cuts it into parts and searches a code table. Chinese alone needs a second step, where script or
 * region chooses the variant. The name table serves both directions of the name conversion and
 * depends on the order of the enumeration.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw {

namespace {

// Indexed by the enumerator's value, so the order must match `SystemLanguage` exactly and
// `Unknown` must stay last, because it sets the size. A name left out would shift those after it
// and leave a null at the end, which `ParseSystemLanguage` would then compare against.
constexpr std::array<const char*, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};

// ISO 639 codes (and the old ones some systems still use) of every listed language.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters because `tolower` is undefined for negative values, which
    // bytes above 0x7f can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// A value outside the enumeration, for example one cast from a bad number, reads as "Unknown"
// instead of indexing past the table.
const char* ToString(SystemLanguage language) {
    const auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// Case must match. The text "Unknown" parses to the `Unknown` enumerator, while a name not in the
// table gives nullopt, so callers can tell the two apart.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], also with '-' between language and the rest.
    const std::string l = Lower(locale);
    std::string_view rest = l;
    std::string_view modifier;
    // The modifier is cut off first and kept, since it can carry a script. "sr_RS.UTF-8@latin"
    // leaves "sr_rs.utf-8" here and "latin" as the modifier.
    if (const auto at = rest.find('@'); at != std::string_view::npos) {
        modifier = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    // The codeset has to go before the separator search: in "en.UTF-8" the '-' would otherwise end
    // the language at "en.utf", which matches no code.
    if (const auto dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
    const auto sep = rest.find_first_of("_-");
    // Without a separator `sep` is npos and the whole remainder is the language, so "de" works as
    // well as "de_DE".
    const std::string_view lang = rest.substr(0, sep);
    const std::string_view region =
        sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);

    // The code must match in full, so a three-letter code such as "deu" stays `Unknown`.
    SystemLanguage found = SystemLanguage::Unknown;
    for (const auto& [code, language] : kCodes)
        if (lang == code) found = language;
    if (found != SystemLanguage::Chinese) return found;

    // A script may sit in the region part, as in "zh-Hant-TW", or in the modifier, so both are
    // searched.
    auto has = [&](std::string_view part) {
        return region.find(part) != std::string_view::npos ||
               modifier.find(part) != std::string_view::npos;
    };
    // Regions are matched only at the start of the region part, but a script anywhere in it.
    // "zh-Hans-HK" gives "hans-hk", which does not start with "hk", so it falls through to the
    // simplified check and the script wins over the region.
    if (has("hant") || region.starts_with("tw") || region.starts_with("hk") ||
        region.starts_with("mo"))
        return SystemLanguage::ChineseTraditional;
    if (has("hans") || region.starts_with("cn") || region.starts_with("sg"))
        return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

SystemLanguage SystemLanguageFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
    // The order is the POSIX precedence for messages, with `LC_ALL` overriding the other two.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv ? getenv(var) : nullptr;
        // An empty variable counts as unset and passes the decision to the next one.
        if (!v || !*v) continue;
        const SystemLanguage found = SystemLanguageFromLocale(v);
        // "C" and "POSIX" name no language at all; anything else the game should know.
        const std::string_view locale(v);
        // Tested against the original spelling, not the lowercased one. "C.UTF-8" is as silent as
        // "C", while an unlisted language is logged with its value escaped.
        if (found == SystemLanguage::Unknown && locale != "C" && locale != "POSIX" &&
            !locale.starts_with("C."))
            Log::Info("System language: {}={} is not a language the game knows; English is used",
                      var, EscapeForLog(locale));
        // The first variable that is set decides even when its language is unknown: with `LC_ALL`
        // at "C" and `LANG` at "de_DE" the result is `Unknown`, not German.
        return found;
    }
    return SystemLanguage::Unknown;
}

}  // namespace gw
