#pragma once
// Batched 2D drawing for the HUD and the overlays: solid and filled rectangles, radial fills,
// and text laid out in a rectangle. Pixel coordinates with the origin at the bottom left, as the
// engine's input and UI use. One texture (the glyph atlas with its white texel), one draw call
// per flush.

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

#include "desktop/GlProgram.h"
#include "desktop/GlyphAtlas.h"
#include "engine/core/Math.h"

namespace gw::desktop {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom left corner and size
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;  // pixels
    Color color{1, 1, 1, 1};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
    // Fit the text to its rectangle: shrink it on its own lines down to kBestFitLineShrink of
    // the size; when it still spills, wrap it at the width (if `wrap`), shrinking again down to
    // kBestFitLeastShrink. The HUD's texts all fit so.
    bool bestFit = false;
};

inline constexpr float kBestFitLineShrink = 0.7f;
inline constexpr float kBestFitLeastShrink = 0.4f;

// One laid-out glyph: where its bitmap goes and which part of the atlas it shows.
struct PlacedGlyph {
    PixelRect rect;
    Vec2 uvMin, uvMax;
};

// Lays out text in a rectangle: words wrap at the width, explicit newlines break, lines align.
// The result's bounding height tells whether it fitted.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float width = 0, height = 0;
    int lines = 0;
};
TextLayout LayoutText(GlyphAtlas& atlas, std::string_view utf8, const PixelRect& rect,
                      const TextStyle& style);
// Whether the laid-out text stays inside the rectangle, both ways.
bool TextFits(GlyphAtlas& atlas, std::string_view utf8, const PixelRect& rect,
              const TextStyle& style);

class Canvas2D {
  public:
    explicit Canvas2D(GlyphAtlas* atlas);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    void Begin(int width, int height);
    void Rect(const PixelRect& r, const Color& c);
    void RectOutline(const PixelRect& r, const Color& c, float thickness);
    // A rectangle filled to `amount` (0..1) from the left, the bottom, or round (clockwise from
    // the top), as filled images show progress.
    enum class Fill { Horizontal, Vertical, Radial };
    void FilledRect(const PixelRect& r, const Color& c, Fill fill, float amount);
    void Circle(Vec2 centre, float radius, const Color& c, int segments = 32);
    // A circle's rim of the given thickness inward from the radius.
    void Ring(Vec2 centre, float radius, float thickness, const Color& c, int segments = 48);
    // One glyph of an atlas face (an icon font's symbol) at a pixel size, its bitmap centred in
    // the rectangle; whether the face had the glyph.
    bool Icon(const PixelRect& r, char32_t codepoint, int face, float pixelSize, const Color& c);
    // Returns the laid-out size.
    TextLayout Text(const PixelRect& r, std::string_view utf8, const TextStyle& style);
    void End();

    GlyphAtlas* atlas() const { return atlas_; }

  private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void Tri(Vec2 a, Vec2 b, Vec2 c, const Color& col);
    void Quad(const PixelRect& r, Vec2 uvMin, Vec2 uvMax, const Color& c);
    void Flush();

    GlyphAtlas* atlas_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    std::vector<Vertex> vertices_;
    int width_ = 1, height_ = 1;
};

}  // namespace gw::desktop
