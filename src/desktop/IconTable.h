#pragma once
// The HUD's icons by sprite name (assets/icons.json): an image whose sprite is listed draws a
// symbol of the icon font (a code point) or a plain shape (the joystick's ring and knob) instead
// of the greybox tile. Entries that are not understood are logged and skipped; a sprite not in
// the table keeps the tile.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace gw::desktop {

struct IconSpec {
    enum class Shape { Glyph, Ring, Disc };
    Shape shape = Shape::Glyph;
    char32_t codepoint = 0;  // for a glyph
    // The button's own texts stand in for the symbol (a "II" on the pause button) and are not
    // drawn while the symbol is.
    bool replacesLabel = false;
};

class IconTable {
  public:
    static IconTable Load(const std::filesystem::path& path);
    static IconTable FromJson(const nlohmann::json& j);

    // The icon of a sprite, or null when the table has none.
    const IconSpec* Find(std::string_view sprite) const;
    // The icon font's file name, searched for as the text font is.
    const std::string& font() const { return font_; }
    std::size_t size() const { return icons_.size(); }
    const std::map<std::string, IconSpec, std::less<>>& icons() const { return icons_; }

  private:
    std::map<std::string, IconSpec, std::less<>> icons_;
    std::string font_;
};

}  // namespace gw::desktop
