#include "ScreenshotCheck.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

extern char** environ;

namespace gw::shots {

int RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all{GW_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path ShotPath(const std::string& name) {
    std::filesystem::create_directories(GW_SCREENSHOT_DIR);
    return std::filesystem::path(GW_SCREENSHOT_DIR) / name;
}

Color PixelAt(const desktop::RgbaImage& image, Vec2 p) {
    const int x = std::clamp(static_cast<int>(std::floor(p.x)), 0, image.width - 1);
    const int y =
        std::clamp(image.height - 1 - static_cast<int>(std::floor(p.y)), 0, image.height - 1);
    const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f,
            image.pixels[i + 3] / 255.0f};
}

int DistinctColours(const desktop::RgbaImage& image) {
    std::set<int> buckets;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        buckets.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                       (image.pixels[i + 2] >> 4));
    return static_cast<int>(buckets.size());
}

ColourShare LargestFlatColour(const desktop::RgbaImage& image) {
    // Buckets of 4 levels per channel; a colour and its neighbours two levels off either way
    // fall into one bucket or two adjacent ones, so each bucket is counted with its upper
    // neighbours along every channel.
    constexpr int kLevels = 64;
    std::vector<int> counts(static_cast<size_t>(kLevels * kLevels * kLevels), 0);
    const auto bucket = [](int r, int g, int b) { return (r * kLevels + g) * kLevels + b; };
    size_t pixels = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4, ++pixels)
        ++counts[static_cast<size_t>(
            bucket(image.pixels[i] >> 2, image.pixels[i + 1] >> 2, image.pixels[i + 2] >> 2))];
    ColourShare best;
    if (pixels == 0) return best;
    long most = -1;
    for (int r = 0; r < kLevels; ++r)
        for (int g = 0; g < kLevels; ++g)
            for (int b = 0; b < kLevels; ++b) {
                long n = 0;
                for (int dr = 0; dr <= 1 && r + dr < kLevels; ++dr)
                    for (int dg = 0; dg <= 1 && g + dg < kLevels; ++dg)
                        for (int db = 0; db <= 1 && b + db < kLevels; ++db)
                            n += counts[static_cast<size_t>(bucket(r + dr, g + dg, b + db))];
                if (n > most) {
                    most = n;
                    best.colour = {(r * 4 + 4) / 255.0f, (g * 4 + 4) / 255.0f, (b * 4 + 4) / 255.0f,
                                   1};
                }
            }
    best.share = static_cast<double>(most) / static_cast<double>(pixels);
    return best;
}

bool Near(const Color& a, const Color& b, float t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

namespace {

// An image with a sprite draws its icon: a button's plate with the symbol in its middle, any
// other image the symbol alone.
bool HasSprite(const Graphic* g) {
    const auto* image = dynamic_cast<const Image*>(g);
    return image && image->hasSprite();
}

// A flat image: drawn as one colour over its rectangle (away from a sprite's frame). A filled
// image covers only part of it; a button's own image is flat while it is interactable and the
// pointer is neither on it nor pressing it (the mouse rests at the corner in both runs).
bool FlatImage(Graphic* g, Vec2 mouse) {
    auto* image = dynamic_cast<Image*>(g);
    if (!image || image->type() == Image::Type::Filled) return false;
    const Button* button = image->gameObject().GetComponent<Button>();
    return !button ||
           (button->interactable() && !image->rectTransform()->ScreenRect().Contains(mouse));
}

// What the screen shows at `p` once every graphic after `order[i]` is drawn over it: translucent
// flat images blend over it; anything else there (a text's glyphs, an opaque image) hides it,
// and nullopt says so.
std::optional<Color> SeenThrough(const std::vector<Graphic*>& order, size_t i, Vec2 p, Vec2 mouse) {
    Color c = order[i]->color();
    for (size_t j = i + 1; j < order.size(); ++j) {
        Graphic* g = order[j];
        const Color over = g->color();
        if (over.a <= 0.001f || !g->rectTransform()->ScreenRect().Contains(p)) continue;
        if (const auto* text = dynamic_cast<const Text*>(g)) {
            if (InkBound(*text).Contains(p)) return std::nullopt;
            continue;
        }
        if (!FlatImage(g, mouse) || over.a >= 0.99f || HasSprite(g)) return std::nullopt;
        c = {c.r + (over.r - c.r) * over.a, c.g + (over.g - c.g) * over.a,
             c.b + (over.b - c.b) * over.a, 1};
    }
    return c;
}

}  // namespace

// Where a text's glyphs can fall: for one line that fits, a box no glyph of DejaVu Sans
// outgrows (0.8 em a character, 1.4 em high) placed by the alignment; for anything longer, the
// whole rectangle. An empty text covers nothing.
Rect InkBound(const Text& text) {
    const Rect r = text.rectTransform()->ScreenRect();
    long chars = 0;
    for (const unsigned char c : text.text())
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars == 0) return {r.x, r.y, 0, 0};
    const float em = static_cast<float>(text.fontSize());
    const float w = static_cast<float>(chars) * 0.8f * em, h = 1.4f * em;
    if (text.text().find('\n') != std::string::npos || w > r.width || h > r.height) return r;
    const int a = static_cast<int>(text.alignment());
    const float fx = a % 3 == 0 ? 0.0f : a % 3 == 1 ? 0.5f : 1.0f;
    const float fy = a / 3 == 0 ? 1.0f : a / 3 == 1 ? 0.5f : 0.0f;  // upper, middle, lower
    return {r.x + (r.width - w) * fx, r.y + (r.height - h) * fy, w, h};
}

std::vector<VisibleSample> OpaqueImageSamples(Engine& engine) {
    const std::vector<Graphic*> order = Canvas::GraphicsInDrawOrder(engine);
    const Vec2 mouse = engine.input().mousePosition();
    std::vector<VisibleSample> out;
    // Points tried inside each image, away from its edges (and a sprite's frame): the centre
    // first, then a grid.
    std::vector<Vec2> tries{{0.5f, 0.5f}};
    for (const float y : {0.15f, 0.3f, 0.5f, 0.7f, 0.85f})
        for (const float x : {0.15f, 0.3f, 0.5f, 0.7f, 0.85f}) tries.push_back({x, y});
    // A button's plate shows around its symbol: in its lower corners.
    const std::vector<Vec2> plate{{0.15f, 0.15f}, {0.85f, 0.15f}};
    for (size_t i = 0; i < order.size(); ++i) {
        // Nearly opaque: the world shows through by at most 1 - alpha of its colour.
        const float alpha = order[i]->color().a;
        if (!FlatImage(order[i], mouse) || alpha < kMostlyOpaque) continue;
        const bool icon = HasSprite(order[i]);
        if (icon && !order[i]->gameObject().GetComponent<Button>()) continue;
        const Rect r = order[i]->rectTransform()->ScreenRect();
        if (r.width < 8 || r.height < 8) continue;
        for (const Vec2 f : icon ? plate : tries) {
            const Vec2 p{r.x + r.width * f.x, r.y + r.height * f.y};
            const std::optional<Color> seen = SeenThrough(order, i, p, mouse);
            if (!seen) continue;
            out.push_back({order[i], p, *seen, 0.03f + (1 - alpha)});
            break;
        }
    }
    return out;
}

}  // namespace gw::shots
