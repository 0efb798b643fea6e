/*
 * Checks the language tables and the lookups made over them. The first test reads the real tables
 * from the assets directory and holds each language against English, term by term. The others
 * build small tables in memory, or parse short JSON texts, to pin down how a language name is
 * matched, what a missing term returns and which tables are refused. Where a problem should be
 * reported rather than thrown, a LogCapture placed just before the calls collects the lines to
 * compare.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Localization.h"

using namespace gw;

namespace {
// English is in the list too, so its own texts are also checked for being empty.
const char* const kLanguages[] = {"English", "Vietnamese", "Russian",
                                  "Spanish", "Portuguese", "Indonesian"};

// The popup terms of the reward popups, by popup number.
const char* const kPopupTerms[] = {
    "GET_PIN1",
    "GET_PIN2",
    "GET_DIEUKHIEN",
    "GET_1HANDCUFF",
    "GET_1BULLET",
    "GET_1KEYCARD",
    "THE_GUN",
    "THE_BULLET",
    "THE_HUNDCUFFS",
    "THE_CRIMINAL_RECORD",
    "THE_POLICE_BADGE",
    "FULL_EQUIPMENT",
    "LACKE_OF_EQUIPMENT",
    "WHAT_IS_YOURKEYCARD",
    "GLOAMWICK_ASSISTANT",
    "DOUBLE_SHOOT",
    "NO_MORE_BULLET",
    "GET1BOOK",
    "PUTALL",
    "ONECOLOR",
    "DONT_LET",
    "EXIST",
    "DONT_MAKE",
    "JUMP_JUMP",
    "ELEVATOR",
    "GET_1KEY_CARD",
    "BLOCK_AND_BLOCK",
    "FILL_FULL",
    "COLLECT_MONSTER",
    "CLAW",
    "AIM",
    "CHOOES",
    "STUPID",
    "GET1_KEYCARD3",
    "GET1_KEYCARD4",
    "GET1_KEYCARD6",
    "GET1_KEYCARD7",
    "TRONVUONG",
};

// Puts the enabled flag last so that it can be left out; the aggregate itself takes it before the
// terms.
Localization::Table Table(std::string name, std::string code,
                          std::map<std::string, std::string, std::less<>> terms,
                          bool enabled = true) {
    return Localization::Table{std::move(name), std::move(code), enabled, std::move(terms)};
}
}  // namespace

TEST(LocalizationAssets, SixCompleteTablesWithEveryGameText) {
    Localization loc(std::filesystem::path(GW_ASSETS_DIR) / "lang");
    const auto* en = loc.table("English");
    ASSERT_NE(en, nullptr);
    // Pins the length of the list, so a term added or dropped by accident stops the build.
    static_assert(std::size(kPopupTerms) == 38);
    for (const char* term : kPopupTerms) EXPECT_TRUE(en->terms.contains(term)) << term;
    for (int m = 0; m <= 12; ++m)
        EXPECT_TRUE(en->terms.contains("MISSION_" + std::to_string(m))) << m;
    // One term per prefix is enough here; the exact names are not checked.
    for (const char* prefix : {"MENU_", "HUD_", "TUTORIAL_", "RATE_", "GAMEOVER_", "FINISH_"}) {
        EXPECT_TRUE(std::any_of(en->terms.begin(), en->terms.end(), [&](const auto& t) {
            return t.first.starts_with(prefix);
        })) << prefix;
    }
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const auto* t = loc.table(lang);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->enabled);
        for (const auto& [term, text] : en->terms) {
            const auto it = t->terms.find(term);
            // Fatal, because the iterator is dereferenced on the next line.
            ASSERT_NE(it, t->terms.end()) << term;
            EXPECT_FALSE(it->second.empty()) << term;
        }
        // With every English term found above, an equal count also rules out extra terms in the
        // other language.
        EXPECT_EQ(t->terms.size(), en->terms.size());
    }
    // The countdown prefixes the ad announcer writes.
    EXPECT_EQ(loc.Find("Russian", "ADS_IN"), "РЕКЛАМА В ");
    // The trailing space is part of the text, so a table that trims it fails here.
    EXPECT_EQ(loc.Find("Vietnamese", "ADS_IN"), "QUẢNG CÁO TRONG ");
}

TEST(Localization, LanguageMatchingToleratesTheRegion) {
    Localization loc;
    loc.AddTable(Table("English", "en", {{"HELLO", "Hello"}}));
    loc.AddTable(Table("Portuguese", "pt-BR", {{"HELLO", "Olá"}}));
    loc.AddTable(Table("Klingon", "tlh", {{"HELLO", "nuqneH"}}, /*enabled=*/false));
    // Case is ignored, and a region may differ or be missing: "pt-PT" and "pt" both reach the
    // "pt-BR" table, and "English (United Kingdom)" reaches "English". A disabled table counts as
    // absent.
    const std::pair<const char*, bool> cases[] = {
        {"Portuguese", true},
        {"portuguese", true},
        {"pt-BR", true},
        {"pt-PT", true},
        {"pt", true},
        {"Portuguese (Brazil)", true},
        {"English (United Kingdom)", true},
        {"Russian", false},
        {"", false},
        {"Klingon", false},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loc.HasLanguage(name), want);
    }
    // Without dropping the region, "pt-PT" no longer matches "pt-BR".
    EXPECT_FALSE(loc.HasLanguage("pt-PT", /*allowDiscardRegion=*/false));
    EXPECT_TRUE(loc.HasLanguage("Klingon", true, /*skipDisabled=*/false));

    int changes = 0;
    loc.languageChanged.Connect([&] { ++changes; });
    EXPECT_TRUE(loc.SetCurrentLanguage("pt-PT"));
    // The current language is the matched table's name, not the code that was asked for.
    EXPECT_EQ(loc.currentLanguage(), "Portuguese");
    EXPECT_EQ(loc.Get("HELLO"), "Olá");
    EXPECT_FALSE(loc.SetCurrentLanguage("Russian"));  // unknown: unchanged
    EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));  // disabled: unchanged
    EXPECT_EQ(loc.currentLanguage(), "Portuguese");
    // Only the one successful switch raised the signal; the two refused ones stayed silent.
    EXPECT_EQ(changes, 1);
}

TEST(Localization, MissingTermFallsBackToEnglishAndIsLoggedOnce) {
    Localization loc;
    loc.AddTable(Table("English", "en", {{"A", "Apple"}, {"B", "Bee"}}));
    loc.AddTable(Table("Spanish", "es", {{"A", "Manzana"}}));
    ASSERT_TRUE(loc.SetCurrentLanguage("Spanish"));
    // Starts after the language is set, so only lines from the lookups are counted.
    LogCapture log;
    EXPECT_EQ(loc.Get("A"), "Manzana");
    EXPECT_EQ(loc.Get("B"), "Bee");
    EXPECT_EQ(loc.Get("B"), "Bee");
    // A term that English lacks as well comes back as its own name, so the caller still has
    // something to show.
    EXPECT_EQ(loc.Get("NOPE"), "NOPE");
    EXPECT_EQ(loc.Get("NOPE"), "NOPE");
    // Four failed lookups over two terms leave two lines, one for each term.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"B\" is missing in Spanish"));
}

TEST(Localization, BadTablesAreSkippedWithTheirSource) {
    LogCapture log;
    EXPECT_FALSE(Localization::ParseTable("{oops", "broken.json"));
    // The second argument only names the source for the log. This text is valid JSON, but its
    // terms are an array instead of an object, so the whole table is refused.
    EXPECT_FALSE(Localization::ParseTable(R"({"language": "X", "terms": []})", "x.json"));
    // Without a language name the table is refused, even though its terms have the right shape.
    EXPECT_FALSE(Localization::ParseTable(R"({"terms": {}})", "noname.json"));
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_TRUE(log.Contains("x.json"));
    const auto t =
        Localization::ParseTable(R"({"language": "X", "terms": {"A": "a", "B": 3}})", "ok.json");
    ASSERT_TRUE(t);
    // A single bad entry does not cost the table: "B" holds a number and is dropped, which leaves
    // only "A".
    EXPECT_EQ(t->terms.size(), 1u);
}
