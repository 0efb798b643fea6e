/*
 * Turns rectangles, arcs, icons and text into a single list of coloured, textured triangles and
 * draws the list with one OpenGL call. Begin empties the list and takes the target size, the shape
 * methods append through Tri and Quad, and End hands over to Flush. Plain shapes sample a white
 * texel, so they share texture and shader with the glyphs, and shapes queued later cover earlier
 * ones. Text layout stands apart from the drawing: it needs a glyph atlas but no canvas, so
 * callers can measure first.
 */
#include "desktop/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

namespace gw::desktop {
namespace {

// The attribute locations 0, 1 and 2 must match the indices set up in the constructor, and uProj
// the name set in Flush.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// The texture's one channel is read as coverage: it scales the alpha and leaves the colour alone.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

struct Line {
    std::u32string text;
    float width = 0;
};

// Kerning counts between neighbours only. LayoutAt moves its pen by the same sums, so alignment
// from this width agrees with where glyphs land.
float Advance(GlyphAtlas& atlas, const std::u32string& s, int size) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        w += atlas.Get(s[i], size).advance;
        if (i + 1 < s.size()) w += atlas.Kerning(s[i], s[i + 1], size);
    }
    return w;
}

// Splits at newlines and, when wrapping, at spaces. With "aa bb" the words are "aa" and " bb"; if
// both together are too wide, "aa" is pushed and the next line starts as "bb", without the space.
// A single word wider than maxWidth is not split and spills over on a line of its own.
std::vector<Line> BreakLines(GlyphAtlas& atlas, const std::u32string& text, int size,
                             float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::u32string current;
    const auto push = [&](std::u32string s) {
        const float w = Advance(atlas, s, size);
        lines.push_back({std::move(s), w});
    };
    size_t i = 0;
    // Runs one step past the last character so that the last line is pushed too. Empty text gives
    // one empty line, and a trailing newline adds an empty line after it.
    while (i <= text.size()) {
        if (i == text.size() || text[i] == U'\n') {
            push(current);
            current.clear();
            ++i;
            if (i > text.size()) break;
            continue;
        }
        // The next word with the spaces before it.
        size_t j = i;
        while (j < text.size() && text[j] == U' ') ++j;
        while (j < text.size() && text[j] != U' ' && text[j] != U'\n') ++j;
        std::u32string word = text.substr(i, j - i);
        std::u32string candidate = current + word;
        if (wrap && !current.empty() && Advance(atlas, candidate, size) > maxWidth) {
            push(current);
            const size_t start = word.find_first_not_of(U' ');
            current = start == std::u32string::npos ? std::u32string{} : word.substr(start);
        } else {
            current = std::move(candidate);
        }
        i = j;
    }
    return lines;
}

TextLayout LayoutAt(GlyphAtlas& atlas, const std::u32string& text, const PixelRect& rect,
                    const TextStyle& style, int size) {
    TextLayout out;
    const FontMetrics m = atlas.Metrics(size);
    const float lineHeight = m.lineHeight > 0 ? m.lineHeight : static_cast<float>(size) * 1.2f;
    const std::vector<Line> lines = BreakLines(atlas, text, size, rect.width, style.wrap);
    out.lines = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    float top = rect.y + rect.height;  // y up: the first line is at the top
    if (style.vAlign == VAlign::Middle) top = rect.y + rect.height / 2 + out.height / 2;
    if (style.vAlign == VAlign::Bottom) top = rect.y + out.height;
    // The line's spare height is split evenly above and below the glyphs. With a line height of
    // 30, an ascender of 20 and a descender of 6, the spare 4 puts the baseline 22 below the top.
    float baseline = top - m.ascender - (lineHeight - m.ascender - m.descender) / 2;
    for (const Line& line : lines) {
        out.width = std::max(out.width, line.width);
        float pen = rect.x;
        if (style.hAlign == HAlign::Center) pen = rect.x + (rect.width - line.width) / 2;
        if (style.hAlign == HAlign::Right) pen = rect.x + rect.width - line.width;
        for (size_t i = 0; i < line.text.size(); ++i) {
            const Glyph g = atlas.Get(line.text[i], size);
            if (g.size.x > 0 && g.size.y > 0) {
                PlacedGlyph p;
                // Only the quad is snapped to whole pixels, since linear filtering would blur a
                // bitmap placed between them. The pen keeps its fraction, so rounding does not add
                // up along the line.
                p.rect = {std::round(pen + g.bearing.x),
                          std::round(baseline + g.bearing.y - g.size.y), g.size.x, g.size.y};
                // The atlas' rows run top down; the quad's bottom takes the bitmap's last row.
                p.uvMin = {g.uvMin.x, g.uvMax.y};
                p.uvMax = {g.uvMax.x, g.uvMin.y};
                out.glyphs.push_back(p);
            }
            pen += g.advance;
            if (i + 1 < line.text.size())
                pen += atlas.Kerning(line.text[i], line.text[i + 1], size);
        }
        baseline -= lineHeight;
    }
    return out;
}

// Half a pixel of slack absorbs small errors in the summed widths.
bool Fits(const TextLayout& layout, const PixelRect& rect) {
    return layout.width <= rect.width + 0.5f && layout.height <= rect.height + 0.5f;
}

}  // namespace

// For best fit at size 24 the unwrapped tries run from 24 down to 17 (0.7 of 24, rounded) and the
// wrapped ones from 24 down to 10 (0.4 of it). The first layout that fits is returned, so each
// stage keeps its largest fitting size. If none fits, the smallest try comes back and spills.
TextLayout LayoutText(GlyphAtlas& atlas, std::string_view utf8, const PixelRect& rect,
                      const TextStyle& style) {
    const std::u32string text = DecodeUtf8(utf8);
    const int size = std::max(1, static_cast<int>(std::lround(style.size)));
    if (!style.bestFit) return LayoutAt(atlas, text, rect, style, size);
    // First on its own lines, shrinking down to the smallest size that still reads as the
    // same text; then wrapped at the width, from the full size down to the least size.
    TextStyle oneLine = style;
    oneLine.wrap = false;
    const int lineMin =
        std::max(4, static_cast<int>(std::lround(static_cast<float>(size) * kBestFitLineShrink)));
    for (int s = size; s >= lineMin; --s) {
        TextLayout layout = LayoutAt(atlas, text, rect, oneLine, s);
        if (Fits(layout, rect)) return layout;
    }
    if (!style.wrap) return LayoutAt(atlas, text, rect, oneLine, lineMin);
    const int wrapMin =
        std::max(4, static_cast<int>(std::lround(static_cast<float>(size) * kBestFitLeastShrink)));
    TextLayout layout = LayoutAt(atlas, text, rect, style, size);
    for (int s = size - 1; s >= wrapMin && !Fits(layout, rect); --s)
        layout = LayoutAt(atlas, text, rect, style, s);
    return layout;
}

// Goes through LayoutText, so with bestFit the answer is for the shrunk text, not for the full
// size.
bool TextFits(GlyphAtlas& atlas, std::string_view utf8, const PixelRect& rect,
              const TextStyle& style) {
    return Fits(LayoutText(atlas, utf8, rect, style), rect);
}

// Needs a current OpenGL context. The atlas is borrowed, must outlive the canvas, and may be null:
// then text and icons draw nothing and shapes still work.
Canvas2D::Canvas2D(GlyphAtlas* atlas) : atlas_(atlas), program_("canvas", kVertex, kFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Without a font the canvas still draws rectangles from a plain white texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Rows are tightly packed single bytes. With the default alignment of 4, the second row of the
    // 2 by 2 texture would be read from beyond the four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlas_)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, white);
}

Canvas2D::~Canvas2D() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Drops whatever is still queued. A size of at least 1 keeps the projection in Flush from dividing
// by zero, for instance while a window is minimised.
void Canvas2D::Begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    vertices_.clear();
}

void Canvas2D::Tri(Vec2 a, Vec2 b, Vec2 c, const Color& col) {
    const Vec2 uv = atlas_ ? atlas_->whiteUv() : Vec2{0.5f, 0.5f};
    for (const Vec2& p : {a, b, c})
        vertices_.push_back({p.x, p.y, uv.x, uv.y, col.r, col.g, col.b, col.a});
}

void Canvas2D::Quad(const PixelRect& r, Vec2 uvMin, Vec2 uvMax, const Color& c) {
    const Vertex v00{r.x, r.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    const Vertex v10{r.x + r.width, r.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    const Vertex v11{r.x + r.width, r.y + r.height, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    const Vertex v01{r.x, r.y + r.height, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    for (const Vertex& v : {v00, v10, v11, v00, v11, v01}) vertices_.push_back(v);
}

void Canvas2D::Rect(const PixelRect& r, const Color& c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const Vec2 uv = atlas_ ? atlas_->whiteUv() : Vec2{0.5f, 0.5f};
    Quad(r, uv, uv, c);
}

// The side strips leave out the corners that the top and bottom strips already cover, so a
// translucent outline does not blend twice there. At height 10 and thickness 2 they are 6 tall.
void Canvas2D::RectOutline(const PixelRect& r, const Color& c, float t) {
    Rect({r.x, r.y, r.width, t}, c);
    Rect({r.x, r.y + r.height - t, r.width, t}, c);
    Rect({r.x, r.y + t, t, r.height - 2 * t}, c);
    Rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void Canvas2D::FilledRect(const PixelRect& r, const Color& c, Fill fill, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (fill) {
        case Fill::Horizontal:
            Rect({r.x, r.y, r.width * amount, r.height}, c);
            return;
        case Fill::Vertical:
            Rect({r.x, r.y, r.width, r.height * amount}, c);
            return;
        case Fill::Radial:
            break;
    }
    // Radial: a fan from the centre, clockwise from twelve o'clock, clipped to the rectangle by
    // scaling a unit circle's square.
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    const auto edge = [&](float t) {
        const float a = 2 * math::kPi * t;
        // Sine for x and cosine for y start at the top and turn clockwise: t = 0 gives (0, 1), t =
        // 0.25 gives (1, 0).
        Vec2 d{std::sin(a), std::cos(a)};
        // Dividing by the larger component moves the point out to the square: at 45 degrees
        // (0.707, 0.707) becomes (1, 1), the corner.
        const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        d *= k;  // onto the square's border
        return Vec2{centre.x + d.x * r.width / 2, centre.y + d.y * r.height / 2};
    };
    for (int i = 0; i < steps; ++i) {
        const float t0 = amount * static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = amount * static_cast<float>(i + 1) / static_cast<float>(steps);
        Tri(centre, edge(t1), edge(t0), c);
    }
}

void Canvas2D::Circle(Vec2 centre, float radius, const Color& c, int segments) {
    segments = std::max(segments, 6);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Tri(centre, centre + radius * Vec2{std::cos(a0), std::sin(a0)},
            centre + radius * Vec2{std::cos(a1), std::sin(a1)}, c);
    }
}

void Canvas2D::Ring(Vec2 centre, float radius, float thickness, const Color& c, int segments) {
    segments = std::max(segments, 6);
    // A thickness of the radius or more gives a full disc.
    const float inner = std::max(radius - thickness, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        Tri(centre + inner * d0, centre + radius * d0, centre + radius * d1, c);
        Tri(centre + inner * d0, centre + radius * d1, centre + inner * d1, c);
    }
}

// False means nothing was queued, so the caller can draw something else. The bitmap itself is
// centred, ignoring the bearings that place a letter on its baseline.
bool Canvas2D::Icon(const PixelRect& r, char32_t codepoint, int face, float pixelSize,
                    const Color& c) {
    if (!atlas_ || !atlas_->Has(codepoint, face) || c.a <= 0) return false;
    const Glyph& g = atlas_->Get(codepoint, static_cast<int>(std::lround(pixelSize)), face);
    if (g.size.x <= 0 || g.size.y <= 0) return false;
    const PixelRect at{std::round(r.x + (r.width - g.size.x) / 2),
                       std::round(r.y + (r.height - g.size.y) / 2), g.size.x, g.size.y};
    // The atlas' rows run top down; the quad's bottom takes the bitmap's last row.
    Quad(at, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, c);
    return true;
}

TextLayout Canvas2D::Text(const PixelRect& r, std::string_view utf8, const TextStyle& style) {
    if (!atlas_ || utf8.empty()) return {};
    TextLayout layout = LayoutText(*atlas_, utf8, r, style);
    for (const PlacedGlyph& g : layout.glyphs) Quad(g.rect, g.uvMin, g.uvMax, style.color);
    return layout;
}

void Canvas2D::End() {
    Flush();
}

// Depth testing and culling stay off and blending stays on afterwards, so whatever draws next must
// set the state it needs.
void Canvas2D::Flush() {
    if (vertices_.empty() || !program_.valid()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The upload must come before the draw, as queued quads may show glyphs that entered the atlas
    // since the last flush.
    if (atlas_ && atlas_->dirty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                        GL_UNSIGNED_BYTE, atlas_->pixels().data());
        atlas_->ClearDirty();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source alpha is taken at a factor of one so that an opaque target stays opaque: 0.5 drawn
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uProj",
                 glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_)));
    program_.Set("uAtlas", 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace gw::desktop
