#include "ScreenshotCheck.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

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

bool Near(const Color& a, const Color& b, float t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::vector<VisibleSample> OpaqueImageSamples(Engine& engine) {
    const std::vector<Graphic*> order = Canvas::GraphicsInDrawOrder(engine);
    std::vector<VisibleSample> out;
    for (size_t i = 0; i < order.size(); ++i) {
        auto* image = dynamic_cast<Image*>(order[i]);
        if (!image || image->color().a < 0.99f || image->type() == Image::Type::Filled) continue;
        // A button's own graphic changes shade with the pointer; a sprite has a frame.
        if (image->gameObject().GetComponent<Button>()) continue;
        const Rect r = image->rectTransform()->ScreenRect();
        if (r.width < 8 || r.height < 8) continue;
        // Try a few points inside, away from the edges (and a sprite's frame).
        for (const Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.25f, 0.5f}, Vec2{0.75f, 0.5f},
                             Vec2{0.5f, 0.25f}, Vec2{0.5f, 0.75f}}) {
            const Vec2 p{r.x + r.width * f.x, r.y + r.height * f.y};
            const bool covered = std::any_of(order.begin() + static_cast<ptrdiff_t>(i) + 1,
                                             order.end(), [&](Graphic* g) {
                                                 if (g->color().a <= 0.001f) return false;
                                                 const Rect o = g->rectTransform()->ScreenRect();
                                                 // A text covers its glyphs only, but where
                                                 // they fall is the renderer's business.
                                                 return o.Contains(p);
                                             });
            if (covered) continue;
            out.push_back({image, p, image->color()});
            break;
        }
    }
    return out;
}

}  // namespace gw::shots
