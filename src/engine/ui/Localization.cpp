/*
 * Loads language tables from JSON files, chooses the current language and looks up the text of a
 * term in it. Loading reads each file, parses it into a table and adds that to the shared list,
 * where a table of the same name is replaced. Choosing a language matches loosely, by name or code
 * and then without the region, but stores the table's own name. Lookups then find the table by
 * that exact name, falling back to English and finally to the term itself.
 */
#include "engine/ui/Localization.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which bytes above 127 can be in a plain char,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// "Portuguese (Brazil)" -> "portuguese"; "pt-BR" / "pt_BR" -> "pt".
std::string WithoutRegion(std::string_view s) {
    std::string l = Lower(s);
    // The cut leaves the space before the parenthesis, "portuguese ", which would not equal a
    // plain "portuguese" untrimmed.
    if (const auto paren = l.find('('); paren != std::string::npos) l = Trim(l.substr(0, paren));
    if (const auto sep = l.find_first_of("-_"); sep != std::string::npos) l = l.substr(0, sep);
    return l;
}

}  // namespace

Localization::Localization(const std::filesystem::path& dir) {
    LoadDirectory(dir);
}

std::optional<Localization::Table> Localization::ParseTable(std::string_view json,
                                                            std::string_view source) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // check below covers syntax errors too.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("Localization: {} is not a JSON object; skipped", source);
        return std::nullopt;
    }
    Table t;
    const auto name = doc.find("language");
    if (name == doc.end() || !name->is_string() || name->get<std::string>().empty()) {
        Log::Error("Localization: {}: \"language\" must be a non-empty string; skipped", source);
        return std::nullopt;
    }
    t.name = name->get<std::string>();
    // A wrongly typed "code" or "enabled" keeps its default and the table survives; a bad
    // "language" or "terms" rejects the whole table.
    if (const auto code = doc.find("code"); code != doc.end()) {
        if (code->is_string())
            t.code = code->get<std::string>();
        else
            Log::Warning("Localization: {}: \"code\" should be a string; ignored", source);
    }
    if (const auto en = doc.find("enabled"); en != doc.end()) {
        if (en->is_boolean())
            t.enabled = en->get<bool>();
        else
            Log::Warning("Localization: {}: \"enabled\" should be true or false; ignored", source);
    }
    const auto terms = doc.find("terms");
    if (terms == doc.end() || !terms->is_object()) {
        Log::Error("Localization: {}: \"terms\" must be an object; skipped", source);
        return std::nullopt;
    }
    for (const auto& [term, text] : terms->items()) {
        if (!text.is_string()) {
            Log::Warning("Localization: {}: term \"{}\" is not a string; skipped", source, term);
            continue;
        }
        t.terms.emplace(term, text.get<std::string>());
    }
    return t;
}

int Localization::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A failed open or step ends the loop through ec, so an error midway also lands here and the
    // files gathered so far are dropped.
    if (ec) {
        Log::Error("Localization: cannot read the tables in {}: {}", dir.string(), ec.message());
        return 0;
    }
    // Directory order is unspecified. Sorting fixes it, which matters because a later file
    // replaces an earlier table of the same name and Match returns the first fit.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& f : files) {
        const FileText read = ReadWholeFile(f);
        if (!read.ok()) {
            Log::Error("Localization: cannot read {}: {}; skipped", f.string(), read.problem);
            continue;
        }
        if (auto t = ParseTable(read.text, f.string())) {
            AddTable(std::move(*t));
            // Counts parsed files, not distinct languages: two files for the same language add 2
            // but leave one table.
            ++loaded;
        }
    }
    if (loaded == 0) Log::Warning("Localization: no language table in {}", dir.string());
    return loaded;
}

void Localization::AddTable(Table table) {
    for (auto& t : tables_) {
        if (Lower(t.name) == Lower(table.name)) {
            // Replacing in place keeps the table's position, and with it its priority in Match.
            t = std::move(table);
            return;
        }
    }
    tables_.push_back(std::move(table));
}

// Two passes, so an exact match beats a regional one listed earlier. With codes "pt-PT" and
// "pt-BR" in that order, "pt-BR" takes the second table in the first pass; "pt-AO" fails there, is
// cut to "pt" and takes the first. The result points into tables_, so don't hold it across
// AddTable.
const Localization::Table* Localization::Match(std::string_view language, bool allowDiscardRegion,
                                               bool skipDisabled) const {
    const std::string want = Lower(Trim(language));
    if (want.empty()) return nullptr;
    auto usable = [&](const Table& t) { return !skipDisabled || t.enabled; };
    for (const auto& t : tables_)
        if (usable(t) && (Lower(t.name) == want || (!t.code.empty() && Lower(t.code) == want)))
            return &t;
    if (!allowDiscardRegion) return nullptr;
    const std::string base = WithoutRegion(want);
    for (const auto& t : tables_)
        if (usable(t) &&
            (WithoutRegion(t.name) == base || (!t.code.empty() && WithoutRegion(t.code) == base)))
            return &t;
    return nullptr;
}

bool Localization::HasLanguage(std::string_view language, bool allowDiscardRegion,
                               bool skipDisabled) const {
    return Match(language, allowDiscardRegion, skipDisabled) != nullptr;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    const Table* t = Match(language, true, true);
    if (!t) {
        Log::Warning("Localization: no table for \"{}\"; the language stays {}",
                     EscapeForLog(language), current_);
        return false;
    }
    // Asking for the current language in another form, such as its code, succeeds without
    // notifying listeners.
    if (t->name == current_) return true;
    // Set before the signal, so that listeners calling Get already read the new language.
    current_ = t->name;
    languageChanged.Emit();
    return true;
}

void Localization::ReportUnknownLanguage(std::string_view language, std::string_view shown) {
    // emplace reports whether the entry is new, so each spelling is warned about once.
    if (!unknownReported_.emplace(language).second) return;
    Log::Warning("Localization: the language \"{}\" is not one the game offers; {} is shown",
                 EscapeForLog(language), shown);
}

const Localization::Table* Localization::table(std::string_view name) const {
    for (const auto& t : tables_)
        if (t.name == name) return &t;
    return nullptr;
}

std::optional<std::string> Localization::Find(std::string_view language,
                                              std::string_view term) const {
    const Table* t = table(language);
    if (!t) return std::nullopt;
    const auto it = t->terms.find(term);
    // Only an absent term counts as missing; one with an empty text is found and returned empty,
    // without falling back.
    if (it == t->terms.end()) return std::nullopt;
    return it->second;
}

std::string Localization::Get(std::string_view term) const {
    if (auto text = Find(current_, term)) return *text;
    auto reportOnce = [&](std::string_view language, std::string_view message) {
        // Keyed by language and term, so the same gap in two languages is reported for each.
        if (reported_.emplace(std::string(language), std::string(term)).second)
            Log::Warning("Localization: {}", message);
    };
    if (auto text = Find(kFallbackLanguage, term)) {
        reportOnce(current_,
                   fmt::format("term \"{}\" is missing in {}; English shown", term, current_));
        return *text;
    }
    // Filed under the fallback language, so a term missing there too is reported once, whichever
    // language is current.
    reportOnce(kFallbackLanguage,
               fmt::format("term \"{}\" is missing in {} and English; the term itself shown", term,
                           current_));
    return std::string(term);
}

std::vector<std::string> Localization::languages() const {
    std::vector<std::string> out;
    for (const auto& t : tables_) out.push_back(t.name);
    return out;
}

}  // namespace gw
