#pragma once
// Applies the stored display language to the localisation service, each time it is enabled and
// whenever the language popup asks it to. Texts on screen follow when the language switches.

#include <array>
#include <string_view>

#include "engine/core/Component.h"

class TranslateLanguage : public gw::Behaviour {
    GW_COMPONENT(TranslateLanguage, gw::Behaviour);

  public:
    // The names the localisation service is ever asked for; anything else falls back to English.
    static constexpr std::array<std::string_view, 44> language = {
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
        "Serbo-Croatian",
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
        "Hungarian",
    };

    void OnEnable() override;

    // Makes the stored language current, when the localisation service has it.
    void Change();
};
