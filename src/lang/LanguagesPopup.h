#pragma once
// The menu's language popup: six language buttons and a selection mark for each. The choice is
// stored by name under "Language" and by index under "CheckLanguage".

#include <vector>

#include "engine/core/Component.h"

namespace gw {
class GameObject;
}
class TranslateLanguage;

class LanguagesPopup : public gw::Behaviour {
    GW_COMPONENT(LanguagesPopup, gw::Behaviour);

  public:
    // The selection marks, in the order of `ConstName::DisplayLanguages`.
    std::vector<gw::GameObject*> imageLanguage;
    int idLanguage = 0;
    TranslateLanguage* translate = nullptr;

    void OnEnable() override;

    // A language button (0 to 5).
    void ClickLanguage(int index);
    // Stores the name of language `id` under "Language" (nothing for other ids), then flushes.
    void SetSaveLanguages(int id);
    // Shows the mark of `idLanguage` only.
    void CheckLanguage();
};
