#pragma once
// A UI text. Texts the player reads carry a localisation term: the localisation service looks
// the term up in the current language and writes the result into `text` when the text is enabled,
// when its term is set, and for every text (shown or hidden) whenever the language changes.
//
// Unlike images, texts do not catch pointers by default: a label over a button lets the press
// through to the button, and HUD counters never swallow a camera drag.

#include <string>

#include "engine/ui/Graphic.h"

namespace gw {

class Localization;

class Text : public Graphic {
    GW_COMPONENT(Text, Graphic);

  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // Point size; values below 1 are taken as 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 1 ? 1 : s; }
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    // The localisation term; empty for a text that is not translated (numbers, timers).
    const std::string& term() const { return term_; }
    // Translates at once when the text is in a scene whose engine has the services.
    void SetTerm(std::string t);
    bool hasTerm() const { return !term_.empty(); }
    // Writes the term's text in the current language; nothing for a text without a term, or
    // outside a scene, or in an engine without the services (a bare unit-test engine).
    void Translate();
    void Translate(const Localization& localization);

    void OnEnable() override;

  private:
    std::string text_;
    int fontSize_ = 14;
    Alignment alignment_ = Alignment::MiddleCenter;
    std::string term_;
};

}  // namespace gw
