// Texts that carry a term show it in the current language: when created, when enabled, and all at
// once (hidden ones too) when the language changes.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"

using namespace gw;

namespace {

Localization::Table Table(std::string name, std::string code, std::string hello) {
    return Localization::Table{std::move(name), std::move(code), true, {{"HELLO", hello}}};
}

class TextTranslation : public ::testing::Test {
  protected:
    // The engine comes first because the initializer of services calls AddModule on it. Both exist
    // before SetUp runs, so the scene is loaded into an engine that can already translate.
    Engine e;
    Services& services = e.AddModule<Services>(e);
    Text* shown = nullptr;
    Text* hidden = nullptr;
    Text* number = nullptr;

    void SetUp() override {
        // Both tables must be in place before LoadNow, since the loading callback sets terms that
        // are looked up at once. The first argument is the name SetCurrentLanguage takes later.
        // HELLO is the one term they hold.
        services.localization().AddTable(Table("English", "en", "Hello"));
        services.localization().AddTable(Table("Spanish", "es", "Hola"));
        e.scenes().Register("S", 0, [this](Scene& s) {
            shown = &s.CreateObject("Shown").AddComponent<Text>();
            shown->SetTerm("HELLO");
            GameObject& h = s.CreateObject("Hidden");
            hidden = &h.AddComponent<Text>();
            hidden->SetTerm("HELLO");
            // Switched off after its term is set, so this text has been translated once and must
            // then follow a language change while inactive.
            h.SetActive(false);
            number = &s.CreateObject("Number").AddComponent<Text>();
            number->SetText("3/5");
        });
        e.scenes().LoadNow("S");
    }
};

}  // namespace

TEST_F(TextTranslation, ATermIsShownInTheCurrentLanguageAsSoonAsItIsSet) {
    EXPECT_EQ(shown->text(), "Hello");
    EXPECT_EQ(hidden->text(), "Hello");
    EXPECT_EQ(number->text(), "3/5");
}

TEST_F(TextTranslation, ALanguageChangeRewritesEveryTermText) {
    ASSERT_TRUE(services.localization().SetCurrentLanguage("Spanish"));
    EXPECT_EQ(shown->text(), "Hola");
    EXPECT_EQ(hidden->text(), "Hola");
    EXPECT_EQ(number->text(), "3/5");  // no term: the game's own text stays
    // Waking the object must not bring back the text it had when it was switched off.
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(hidden->text(), "Hola");
}

TEST_F(TextTranslation, AnUnknownTermShowsTheTermItself) {
    shown->SetTerm("NOT_A_TERM");
    EXPECT_EQ(shown->text(), "NOT_A_TERM");
}

TEST_F(TextTranslation, APrefabCopyTranslatesWhenPlacedInTheLanguageOfThatMoment) {
    std::unique_ptr<GameObject> copy = GameObject::Create("Copy");
    Text& t = copy->AddComponent<Text>();
    t.SetTerm("HELLO");  // detached: no engine to ask yet
    ASSERT_TRUE(services.localization().SetCurrentLanguage("Spanish"));
    // Add takes ownership of the object, but only the unique_ptr moves, so the reference t stays
    // valid. The language changed while the copy was detached, so "Hola" has to come from this
    // call.
    e.scenes().activeScene()->Add(std::move(copy), nullptr);
    EXPECT_EQ(t.text(), "Hola");
}

TEST(TextTranslationLate, TextsLoadedBeforeTheServicesAreTranslatedLater) {
    Engine e;
    Text* text = nullptr;
    e.scenes().Register("S", 0, [&](Scene& s) {
        text = &s.CreateObject("T").AddComponent<Text>();
        text->SetText("MENU_QUIT");
        text->SetTerm("MENU_QUIT");
    });
    e.scenes().LoadNow("S");
    EXPECT_EQ(text->text(), "MENU_QUIT");  // no services, nothing to translate with
    Services& services = e.AddModule<Services>(e);
    ASSERT_TRUE(services.localization().HasLanguage("English"));
    EXPECT_EQ(text->text(), services.localization().Get("MENU_QUIT"));
    // The check before this one would also hold if both sides were the bare key, as happens for an
    // unknown term. This one proves that a real translation was found.
    EXPECT_NE(text->text(), "MENU_QUIT");
}
