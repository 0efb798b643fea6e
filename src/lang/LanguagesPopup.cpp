/*
 * Lets the player choose a language and keeps the stored choice, the applied translation and the
 * marked entry in step. Opening loads the saved index, or the device's language the first time; a
 * click stores the new index, applies it and moves the mark. Both paths set idLanguage before
 * CheckLanguage, which reads it.
 */
#include "lang/LanguagesPopup.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "lang/TranslateLanguage.h"
#include "services/GameServices.h"

namespace {

bool ValidIndex(int id) {
    return id >= 0 && static_cast<std::size_t>(id) < ConstName::DisplayLanguages.size();
}

}  // namespace

void LanguagesPopup::OnEnable() {
    gw::Engine& e = engine();
    idLanguage = Pref::SAVE_Languages(e);
    if (e.prefs().GetInt(ConstName::CheckFirstLan, 0) == 0) {
        // The first opening on this installation follows the device's language.
        e.prefs().SetInt(ConstName::CheckFirstLan, 1);
        const std::string_view device =
            ConstName::ToCountryCode(ServicesOf(e).platform().systemLanguage());
        // A negative index becomes 0, the first display language.
        idLanguage = std::max(0, ConstName::DisplayLanguageIndex(device));
    }
    SetSaveLanguages(idLanguage);
    CheckLanguage();
}

void LanguagesPopup::ClickLanguage(int index) {
    if (AudioManagers::Ins) AudioManagers::Ins->SetSfx(AudioManagers::Ins->ButtonClick, 1);
    if (!ValidIndex(index)) {
        gw::Log::Warning("LanguagesPopup: no language {}; the choice stays", index);
        return;
    }
    gw::Engine& e = engine();
    idLanguage = index;
    e.prefs().SetInt(ConstName::CheckLanguage, index);
    e.prefs().Flush();
    SetSaveLanguages(index);
    // The choice is stored and flushed before Change runs, so it is kept even when no translator
    // is set.
    if (translate)
        translate->Change();
    else
        gw::Log::Warning("LanguagesPopup: no TranslateLanguage to apply the choice");
    CheckLanguage();
}

void LanguagesPopup::SetSaveLanguages(int id) {
    if (ValidIndex(id)) {
        Pref::SetLanguage(engine(), ConstName::DisplayLanguages[static_cast<std::size_t>(id)]);
    } else {
        gw::Log::Warning("LanguagesPopup: language index {} is outside 0..5; nothing stored", id);
    }
    engine().prefs().Flush();
}

void LanguagesPopup::CheckLanguage() {
    // Unset slots are skipped. An idLanguage that matches no slot, such as -1, switches all the
    // images off.
    for (std::size_t i = 0; i < imageLanguage.size(); ++i)
        if (imageLanguage[i]) imageLanguage[i]->SetActive(static_cast<int>(i) == idLanguage);
}
