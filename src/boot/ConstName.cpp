/*
 * Answers two language questions: where a name stands in the display list, and which name belongs
 * to a system language. Both work on fixed tables, so no call changes any state.
 */
#include "boot/ConstName.h"

#include <algorithm>

using gw::SystemLanguage;

// The match is exact, case included: "Russian" gives 2, after English and Vietnamese. Callers must
// expect -1 even for names from the table below, such as "Thai", which is not a display language.
int ConstName::DisplayLanguageIndex(std::string_view name) {
    const auto it = std::find(DisplayLanguages.begin(), DisplayLanguages.end(), name);
    return it == DisplayLanguages.end() ? -1 : static_cast<int>(it - DisplayLanguages.begin());
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Several languages may share a name: Basque and Unknown give "English", and all
// three Chinese values give "Chinese".
const std::map<SystemLanguage, std::string_view>& ConstName::COUTRY_CODES() {
    static const std::map<SystemLanguage, std::string_view> codes = {
        {SystemLanguage::Afrikaans, "Afrikaans"},
        {SystemLanguage::Arabic, "Arabic"},
        {SystemLanguage::Basque, "English"},
        {SystemLanguage::Belarusian, "Belarusian"},
        {SystemLanguage::Bulgarian, "Bulgarian"},
        {SystemLanguage::Catalan, "Catalan"},
        {SystemLanguage::Chinese, "Chinese"},
        {SystemLanguage::Czech, "Czech"},
        {SystemLanguage::Danish, "Danish"},
        {SystemLanguage::Dutch, "Dutch"},
        {SystemLanguage::English, "English"},
        {SystemLanguage::Estonian, "Estonian"},
        {SystemLanguage::Faroese, "Faroese"},
        {SystemLanguage::Finnish, "Finnish"},
        {SystemLanguage::French, "French"},
        {SystemLanguage::German, "German"},
        {SystemLanguage::Greek, "Greek"},
        {SystemLanguage::Hebrew, "Hebrew"},
        {SystemLanguage::Hungarian, "Hungarian"},
        {SystemLanguage::Icelandic, "Icelandic"},
        {SystemLanguage::Indonesian, "Indonesian"},
        {SystemLanguage::Italian, "Italian"},
        {SystemLanguage::Japanese, "Japanese"},
        {SystemLanguage::Korean, "Korean"},
        {SystemLanguage::Latvian, "Latvian"},
        {SystemLanguage::Lithuanian, "Lithuanian"},
        {SystemLanguage::Norwegian, "Norwegian"},
        {SystemLanguage::Polish, "Polish"},
        {SystemLanguage::Portuguese, "Portuguese"},
        {SystemLanguage::Romanian, "Romanian"},
        {SystemLanguage::Russian, "Russian"},
        {SystemLanguage::SerboCroatian, "SerboCroatian"},
        {SystemLanguage::Slovak, "Slovak"},
        {SystemLanguage::Slovenian, "Slovenian"},
        {SystemLanguage::Spanish, "Spanish"},
        {SystemLanguage::Swedish, "Swedish"},
        {SystemLanguage::Thai, "Thai"},
        {SystemLanguage::Turkish, "Turkish"},
        {SystemLanguage::Ukrainian, "Ukrainian"},
        {SystemLanguage::Vietnamese, "Vietnamese"},
        {SystemLanguage::ChineseSimplified, "Chinese"},
        {SystemLanguage::ChineseTraditional, "Chinese"},
        {SystemLanguage::Unknown, "English"},
    };
    return codes;
}

std::string_view ConstName::ToCountryCode(SystemLanguage language) {
    const auto& codes = COUTRY_CODES();
    if (const auto it = codes.find(language); it != codes.end()) return it->second;
    // The Unknown row must stay in the table, because at() throws when its key is absent. The
    // returned view points to a string literal, so callers may keep it.
    return codes.at(SystemLanguage::Unknown);
}
