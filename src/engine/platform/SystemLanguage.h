#pragma once
// The device's system language, as the engine's enumeration names it, and how a POSIX locale
// ("pt_BR.UTF-8", "zh_TW", "sr_RS@latin", "C") maps onto it.

#include <functional>
#include <optional>
#include <string_view>

namespace gw {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// The enumerator's name ("SerboCroatian", "ChineseTraditional", "Unknown").
const char* ToString(SystemLanguage language);
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

// The language of a POSIX locale name. Chinese takes its script or region into account (Hans,
// CN, SG: simplified; Hant, TW, HK, MO: traditional; neither: Chinese); "C", "POSIX", empty and
// unlisted languages are Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The locale that decides message language: the first set of LC_ALL, LC_MESSAGES and LANG, read
// through `getenv` (injectable for tests), mapped by `SystemLanguageFromLocale`.
SystemLanguage SystemLanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);

}  // namespace gw
