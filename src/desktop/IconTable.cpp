/*
 * Builds the table of icons by sprite name from JSON and answers lookups in it. Load reads and
 * parses the file, FromJson checks the top level, and ParseEntry turns one entry into an IconSpec
 * or nothing. A problem is logged and costs only the part it touches: an unreadable file gives an
 * empty table, a bad entry loses just itself.
 */
#include "desktop/IconTable.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

// "U+E034" or "e034": a code point of the private use planes and below, never a surrogate.
std::optional<char32_t> ParseCodepoint(std::string_view text) {
    // The size test leaves a bare "U+" whole, and it then fails as a hex number.
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+')
        text.remove_prefix(2);
    // Six digits are enough for 10FFFF, the highest code point.
    if (text.empty() || text.size() > 6) return std::nullopt;
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops without an error at the first character that is not a hex digit, so the
    // test of the end is what refuses "e03g".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<IconSpec> ParseEntry(const std::string& sprite, const nlohmann::json& entry) {
    if (!entry.is_object()) {
        Log::Warning("Icons: '{}' is not an object; skipped", sprite);
        return std::nullopt;
    }
    IconSpec spec;
    const auto shape = entry.find("shape");
    const auto glyph = entry.find("glyph");
    if (shape != entry.end() && glyph != entry.end()) {
        Log::Warning("Icons: '{}' has both a glyph and a shape; skipped", sprite);
        return std::nullopt;
    }
    if (shape != entry.end()) {
        const std::string name = shape->is_string() ? shape->get<std::string>() : "";
        if (name == "ring") {
            spec.shape = IconSpec::Shape::Ring;
        } else if (name == "disc") {
            spec.shape = IconSpec::Shape::Disc;
        } else {
            Log::Warning("Icons: '{}' has an unknown shape {}; skipped", sprite, shape->dump());
            return std::nullopt;
        }
        // Returns before replacesLabel is read, so that setting has no effect on a ring or a disc.
        return spec;
    }
    if (glyph == entry.end()) {
        Log::Warning("Icons: '{}' has neither a glyph nor a shape; skipped", sprite);
        return std::nullopt;
    }
    // The type is tested first because get would throw on a value that is not a string.
    const std::optional<char32_t> cp =
        glyph->is_string() ? ParseCodepoint(glyph->get<std::string>()) : std::nullopt;
    if (!cp) {
        Log::Warning("Icons: '{}' has a glyph {} that is not a code point; skipped", sprite,
                     glyph->dump());
        return std::nullopt;
    }
    spec.codepoint = *cp;
    // The setting is optional and stays false when absent. A value of the wrong type drops the
    // whole entry, even though its glyph was good.
    if (const auto replaces = entry.find("replacesLabel"); replaces != entry.end()) {
        if (!replaces->is_boolean()) {
            Log::Warning("Icons: '{}' has a replacesLabel that is not true or false; skipped",
                         sprite);
            return std::nullopt;
        }
        spec.replacesLabel = replaces->get<bool>();
    }
    return spec;
}

}  // namespace

IconTable IconTable::FromJson(const nlohmann::json& j) {
    IconTable table;
    if (!j.is_object()) {
        Log::Warning("Icons: the table is not an object; no icons");
        return table;
    }
    // A missing font does not end the load: the entries are still read, and font_ stays empty.
    if (const auto font = j.find("font"); font != j.end() && font->is_string())
        table.font_ = font->get<std::string>();
    else
        Log::Warning("Icons: the table names no font; only shapes are drawn");
    const auto icons = j.find("icons");
    if (icons == j.end() || !icons->is_object()) {
        Log::Warning("Icons: the table has no 'icons' object; no icons");
        return table;
    }
    for (const auto& [sprite, entry] : icons->items())
        if (auto spec = ParseEntry(sprite, entry)) table.icons_.emplace(sprite, *spec);
    return table;
}

IconTable IconTable::Load(const std::filesystem::path& path) {
    const FileText read = ReadWholeFile(path);
    if (!read.ok()) {
        Log::Warning("Icons {} cannot be read ({}): the HUD draws plain tiles", path.string(),
                     read.problem);
        return {};
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value,
    // which the next test catches.
    const nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
    if (j.is_discarded()) {
        Log::Warning("Icons {} are not valid JSON: the HUD draws plain tiles", path.string());
        return {};
    }
    return FromJson(j);
}

const IconSpec* IconTable::Find(std::string_view sprite) const {
    // The map's std::less<> compares the view with the keys directly, without building a string.
    // The pointer returned leads into the map, so it must not outlive the table.
    const auto it = icons_.find(sprite);
    return it == icons_.end() ? nullptr : &it->second;
}

}  // namespace gw::desktop
