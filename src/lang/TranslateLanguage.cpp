/*
 * Makes the stored language name the current language of the localisation service. A name outside
 * the `language` list is reported and replaced by English; a name the service has no texts for
 * leaves the current language as it was.
 */
#include "lang/TranslateLanguage.h"

#include <algorithm>
#include <string>

#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "services/GameServices.h"

void TranslateLanguage::OnEnable() {
    Change();
}

void TranslateLanguage::Change() {
    std::string name = Pref::GetLanguage(engine());
    gw::Localization& localization = ServicesOf(engine()).localization();
    if (std::find(language.begin(), language.end(), name) == language.end()) {
        localization.ReportUnknownLanguage(name, ConstName::English);
        name = std::string(ConstName::English);
    }
    // The English fallback must pass this test too.
    if (localization.HasLanguage(name)) {
        localization.SetCurrentLanguage(name);
    } else {
        gw::Log::Info("TranslateLanguage: no texts for {}; the language stays {}", name,
                      localization.currentLanguage());
    }
}
