#pragma once
// Glyphs rasterised with FreeType into one greyscale atlas, on demand, per pixel size. The atlas
// keeps a white texel at its corner so solid rectangles and text draw in one batch. CPU only:
// the HUD's canvas uploads the pixels when `dirty()`.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace gw::desktop {

struct Glyph {
    Vec2 uvMin{0, 0}, uvMax{0, 0};
    Vec2 size{0, 0};     // bitmap size in pixels
    Vec2 bearing{0, 0};  // from the pen position to the bitmap's top left, y up
    float advance = 0;   // pen advance in pixels
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below it (positive)
    float lineHeight = 0;
};

class GlyphAtlas {
  public:
    static constexpr int kSize = 1024;

    // Opens a TrueType font; null (logged) when the file is missing or not a font.
    static std::unique_ptr<GlyphAtlas> Open(const std::filesystem::path& font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Adds a second font to the same atlas (the HUD's icon font), so its glyphs draw in the
    // text's batch; the face's index for `Get`, or nullopt (logged) when it cannot be opened.
    std::optional<int> AddFace(const std::filesystem::path& font);

    // The glyph of a code point at a pixel size (sizes are rounded to whole pixels, 4..200) in
    // a face (0 is the font the atlas opened with); a code point the font lacks gives the font's
    // missing-glyph box, an unknown face an empty glyph.
    const Glyph& Get(char32_t codepoint, int pixelSize, int face = 0);
    // Whether a face has a glyph of its own for the code point.
    bool Has(char32_t codepoint, int face) const;
    FontMetrics Metrics(int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);

    Vec2 whiteUv() const { return {0.5f / kSize, 0.5f / kSize}; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // How many times the atlas filled up and started over (a sign the HUD uses too many sizes).
    int resets() const { return resets_; }

  private:
    struct Impl;
    explicit GlyphAtlas(std::unique_ptr<Impl> impl);
    void Reset();
    bool SetSize(int pixelSize, int face);

    std::unique_ptr<Impl> impl_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::vector<int> currentSizes_;  // per face
    bool dirty_ = true;
    int resets_ = 0;
};

// Finds a font file by name: the directories given first, then under /usr/share/fonts.
std::optional<std::filesystem::path> FindFontFile(std::string_view fileName,
                                                  const std::vector<std::filesystem::path>& dirs);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace gw::desktop
