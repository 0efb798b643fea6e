#pragma once
// The language table the texts on screen are translated with. Whoever owns the game's
// localisation (the services) names it here; a text that is placed or enabled later shows the
// current language, and without one a text keeps what it says.

#include "engine/core/EngineModule.h"
#include "engine/ui/Localization.h"

namespace gw {

class Engine;

class TextTranslation : public EngineModule {
  public:
    explicit TextTranslation(Engine& /*engine*/) {}
    // The owner outlives the scenes (modules go after them), so the table stays valid for as
    // long as any text can ask.
    void Use(const Localization* localization) { localization_ = localization; }
    const Localization* localization() const { return localization_; }

  private:
    const Localization* localization_ = nullptr;
};

}  // namespace gw
