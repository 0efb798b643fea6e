#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextTranslation.h"

namespace gw {

void Text::SetTerm(std::string t) {
    term_ = std::move(t);
    Translate();
}

void Text::Translate() {
    // A detached prefab copy has no engine yet; it translates when it is placed and enabled.
    if (!hasTerm() || !gameObject().scene()) return;
    if (const TextTranslation* t = engine().GetModule<TextTranslation>(); t && t->localization())
        Translate(*t->localization());
}

void Text::Translate(const Localization& localization) {
    if (hasTerm()) text_ = localization.Get(term_);
}

void Text::OnEnable() {
    Graphic::OnEnable();
    Translate();
}

}  // namespace gw
