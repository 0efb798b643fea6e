#pragma once
// The game's translated texts: one table per language, each mapping terms ("MENU_NEW_GAME",
// "MISSION_4", the popup terms...) to text. Tables live in `assets/lang/` as JSON:
//
//   {"language": "Portuguese", "code": "pt-BR", "enabled": true, "terms": {"TERM": "text", ...}}
//
// The game asks whether a language exists and makes it current by its English name; a term looked
// up in the current language falls back to English when that table lacks it (logged once per
// language and term), and to the term itself when English lacks it too.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

namespace gw {

class Localization {
  public:
    struct Table {
        std::string name;  // "Portuguese"
        std::string code;  // "pt-BR"
        bool enabled = true;
        std::map<std::string, std::string, std::less<>> terms;
    };

    static constexpr std::string_view kFallbackLanguage = "English";

    // Empty: no tables until `LoadDirectory` or `AddTable`.
    Localization() = default;
    // Loads every "*.json" table of `dir`.
    explicit Localization(const std::filesystem::path& dir);

    // Adds the tables found in `dir` (a bad file is logged and skipped). Returns how many loaded.
    int LoadDirectory(const std::filesystem::path& dir);
    // Parses one table; nullopt (logged, naming `source`) when it is not one.
    static std::optional<Table> ParseTable(std::string_view json, std::string_view source);
    // Adds or replaces the table of the same name.
    void AddTable(Table table);

    // Whether a table answers to `language`: its name or code, ignoring case; with
    // `allowDiscardRegion` also when only the region differs ("Portuguese (Brazil)", "pt-PT" and
    // "pt" all find the "Portuguese"/"pt-BR" table). Disabled tables are skipped unless
    // `skipDisabled` is false.
    bool HasLanguage(std::string_view language, bool allowDiscardRegion = true,
                     bool skipDisabled = true) const;
    // Makes the matching table current (region-tolerant, enabled only). Returns false and
    // changes nothing when none matches. Raises `languageChanged` when the language changed.
    bool SetCurrentLanguage(std::string_view language);
    // The current table's name; English until set.
    const std::string& currentLanguage() const { return current_; }

    // The text of `term` in the current language, with the fallbacks above.
    std::string Get(std::string_view term) const;
    // The text of `term` in `language` only (exact table name), if it has it.
    std::optional<std::string> Find(std::string_view language, std::string_view term) const;

    std::vector<std::string> languages() const;
    const Table* table(std::string_view name) const;

    // Logs, once for each `language`, that the game does not offer it and shows `shown` instead
    // (a stored language of another build, or a hand-edited one).
    void ReportUnknownLanguage(std::string_view language, std::string_view shown);

    // Raised after the current language changed, so visible texts can refresh.
    Signal<> languageChanged;

  private:
    const Table* Match(std::string_view language, bool allowDiscardRegion, bool skipDisabled) const;

    std::vector<Table> tables_;
    std::string current_{kFallbackLanguage};
    mutable std::set<std::pair<std::string, std::string>, std::less<>> reported_;
    std::set<std::string, std::less<>> unknownReported_;
};

}  // namespace gw
