/*
 * Rasterises glyphs with FreeType into a square greyscale image, packs them in rows and remembers
 * where each one went. Get is the centre: it looks up a key of size, face and code point, and on a
 * miss renders the glyph, copies it in at the pen position and marks the pixels dirty. When no
 * room is left, the whole image and the lookup table are cleared together. Separate helpers find a
 * font file on disk and decode UTF-8 into the code points that Get takes.
 */
#include "desktop/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace gw::desktop {

struct GlyphAtlas::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    ~Impl() {
        // Faces go before the library, because FT_Done_FreeType destroys the faces that remain and
        // their handles would then dangle.
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Empty texels between neighbours, so linear filtering doesn't pick up the edge of the next glyph.
constexpr int kPadding = 1;

// Code points take 21 bits, the face the byte above them, the size the upper half.
std::uint64_t Key(char32_t cp, int size, int face) {
    // Size 16, face 1 and 'A' (0x41) give 0x1001000041. The parts stay apart only while the code
    // point is at most 0x10FFFF, which Get ensures before calling.
    return (static_cast<std::uint64_t>(size) << 32) | (static_cast<std::uint64_t>(face) << 24) |
           static_cast<std::uint64_t>(cp);
}

constexpr int kMaxFaces = 8;

int ClampSize(int pixelSize) {
    return std::clamp(pixelSize, 4, 200);
}

}  // namespace

// On either failure the local Impl is destroyed on return and shuts FreeType down again. The
// constructor is private, so make_unique can't be used for the atlas itself.
std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const std::filesystem::path& font) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        Log::Error("FreeType could not start");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(impl->library, font.c_str(), 0, &face) != 0) {
        Log::Error("Font {} could not be opened", font.string());
        return nullptr;
    }
    impl->faces.push_back(face);
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(std::move(impl)));
}

GlyphAtlas::GlyphAtlas(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)), pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    // Zero means no size chosen yet; it can't match a request, since ClampSize never goes below 4.
    currentSizes_.assign(impl_->faces.size(), 0);
    Reset();
}

std::optional<int> GlyphAtlas::AddFace(const std::filesystem::path& font) {
    if (impl_->faces.size() >= kMaxFaces) {
        Log::Error("Font {} not added: the glyph atlas holds {} fonts at most", font.string(),
                   kMaxFaces);
        return std::nullopt;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(impl_->library, font.c_str(), 0, &face) != 0) {
        Log::Error("Font {} could not be opened", font.string());
        return std::nullopt;
    }
    impl_->faces.push_back(face);
    // This list runs parallel to the faces, so both must grow together.
    currentSizes_.push_back(0);
    return static_cast<int>(impl_->faces.size() - 1);
}

bool GlyphAtlas::Has(char32_t codepoint, int face) const {
    if (face < 0 || static_cast<size_t>(face) >= impl_->faces.size()) return false;
    // FreeType returns index 0 for a character the font lacks.
    return FT_Get_Char_Index(impl_->faces[static_cast<size_t>(face)], codepoint) != 0;
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    // The white texel block (2 x 2 so linear filtering at its centre stays white).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) pixels_[static_cast<size_t>(y * kSize + x)] = 255;
    // The pen starts right of the white block, and the row height of 2 keeps the next row clear of
    // it.
    penX_ = 2 + kPadding;
    penY_ = 0;
    rowHeight_ = 2;
    dirty_ = true;
}

// A face holds one active size at a time, so this must run before its metrics, kerning or glyphs
// are read. Remembering the size avoids setting it again for each glyph.
bool GlyphAtlas::SetSize(int pixelSize, int face) {
    if (face < 0 || static_cast<size_t>(face) >= impl_->faces.size()) return false;
    int& current = currentSizes_[static_cast<size_t>(face)];
    if (current == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(impl_->faces[static_cast<size_t>(face)], 0,
                           static_cast<FT_UInt>(pixelSize)) != 0)
        return false;
    current = pixelSize;
    return true;
}

FontMetrics GlyphAtlas::Metrics(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    FontMetrics m;
    if (!SetSize(pixelSize, 0)) return m;
    const FT_Size_Metrics& sm = impl_->faces.front()->size->metrics;
    // FreeType counts in 64ths of a pixel, so 960 means 15 pixels. Its descender is negative below
    // the baseline, hence the sign change: -256 becomes 4.
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = -static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    return m;
}

// Uses the first face only. A font without kerning data, or a failed call, gives 0, so the pair is
// simply not adjusted.
float GlyphAtlas::Kerning(char32_t left, char32_t right, int pixelSize) {
    FT_Face face = impl_->faces.front();
    if (!FT_HAS_KERNING(face)) return 0;
    pixelSize = ClampSize(pixelSize);
    if (!SetSize(pixelSize, 0)) return 0;
    FT_Vector k{};
    const FT_UInt l = FT_Get_Char_Index(face, left);
    const FT_UInt r = FT_Get_Char_Index(face, right);
    if (FT_Get_Kerning(face, l, r, FT_KERNING_DEFAULT, &k) != 0) return 0;
    return static_cast<float>(k.x) / 64.0f;
}

// The returned reference holds until the atlas next starts over, which a later Get can cause; copy
// the glyph to keep it longer.
const Glyph& GlyphAtlas::Get(char32_t codepoint, int pixelSize, int face) {
    pixelSize = ClampSize(pixelSize);
    codepoint = std::min<char32_t>(codepoint, 0x10FFFF);
    static const Glyph kNone{};
    if (face < 0 || static_cast<size_t>(face) >= impl_->faces.size()) return kNone;
    const std::uint64_t key = Key(codepoint, pixelSize, face);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    if (SetSize(pixelSize, face) && FT_Load_Char(impl_->faces[static_cast<size_t>(face)], codepoint,
                                                 FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = impl_->faces[static_cast<size_t>(face)]->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        if (w > 0 && h > 0 && w < kSize && h < kSize) {
            // With the pen at 1000, a glyph 30 wide needs 1000 + 30 + 1 = 1031 of 1024 texels, so
            // it moves to a new row below the tallest glyph of this one.
            if (penX_ + w + kPadding > kSize) {
                penX_ = 0;
                penY_ += rowHeight_ + kPadding;
                rowHeight_ = 0;
            }
            if (penY_ + h + kPadding > kSize) {
                // Full: start over. The canvas asks for its glyphs again every frame, so the
                // worst case is one frame drawn with stale texture coordinates.
                ++resets_;
                Log::Warning("Glyph atlas full; starting over");
                Reset();
                // Starts afresh, because the pen has moved and the table is empty; the glyph is
                // then rendered and stored in the cleared image.
                return Get(codepoint, pixelSize, face);
            }
            for (int y = 0; y < h; ++y) {
                // The pitch is the distance between bitmap rows and may exceed the width, so rows
                // are copied one by one.
                const std::uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                std::copy(src, src + w,
                          pixels_.begin() + static_cast<ptrdiff_t>((penY_ + y) * kSize + penX_));
            }
            const float inv = 1.0f / static_cast<float>(kSize);
            g.uvMin = {static_cast<float>(penX_) * inv, static_cast<float>(penY_) * inv};
            g.uvMax = {static_cast<float>(penX_ + w) * inv, static_cast<float>(penY_ + h) * inv};
            penX_ += w + kPadding;
            rowHeight_ = std::max(rowHeight_, h);
            dirty_ = true;
        }
    }
    // Glyphs without a bitmap, such as a space, are stored with their advance alone. A failed load
    // is stored as an empty glyph, so it isn't tried again until the next reset.
    return glyphs_.emplace(key, g).first->second;
}

std::optional<std::filesystem::path> FindFontFile(std::string_view fileName,
                                                  const std::vector<std::filesystem::path>& dirs) {
    namespace fs = std::filesystem;
    std::vector<fs::path> roots = dirs;
    roots.emplace_back("/usr/share/fonts");
    for (const fs::path& root : roots) {
        std::error_code ec;
        // The cheap direct lookup comes before the recursive walk. The error code keeps a missing
        // or unreadable directory from throwing, so the search moves on to the next root.
        if (fs::is_regular_file(root / fileName, ec)) return root / fileName;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(
                 root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
        }
    }
    return std::nullopt;
}

// The lead byte gives the number of bytes that follow and the top bits; each following byte adds
// six more. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC, the euro sign.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char c = byte(i);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Checks that the last byte of the sequence lies inside the text before any following byte
        // is read.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = byte(i + static_cast<size_t>(k));
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest value that needs each length: C0 80 decodes to 0, below 0x80,
        // and is refused.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so a valid character right after a broken sequence is
            // still found. A cut-off E2 82 therefore yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace gw::desktop
