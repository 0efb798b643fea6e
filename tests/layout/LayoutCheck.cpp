/*
 * Goes over the canvas graphics once in draw order, drops those that show nothing, and reports
 * elements off the screen and texts larger than their box. The graphics it keeps feed a second
 * pass, which asks the event system which buttons a press would hit, and a last pass compares
 * those buttons pair by pair. Positions are read as they stand, so callers tick a frame after
 * changing the size, language or text before they check.
 */
#include "layout/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>

#include "desktop/Canvas2D.h"
#include "desktop/GlyphAtlas.h"
#include "desktop/HudRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace layoutcheck {
namespace {

// Half a pixel of rounding either way is not a fault.
constexpr float kSlack = 0.5f;

// Climbs from the object to its root, putting each parent's name in front, which gives paths such
// as "Canvas/Quit/Label".
std::string PathOf(const gw::GameObject& go) {
    std::string path = go.name();
    for (const gw::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// The climb starts at `inner` itself, so an object counts as within itself.
bool IsWithin(const gw::GameObject& inner, const gw::GameObject& outer) {
    for (const gw::Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->gameObject() == &outer) return true;
    return false;
}

// The graphic is borrowed, not owned, and the entries last only for one check.
struct Shown {
    gw::Graphic* graphic;
    gw::Rect rect;
};

// For rectangles that lie apart, w or h is negative. Each side is tested on its own because two
// negatives would multiply to a positive area. A shared strip of 0.6 by 1.5 passes both side
// tests, but its area of 0.9 is too small to count.
bool Overlap(const gw::Rect& a, const gw::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack && w * h > 1;
}

std::string Describe(const gw::Rect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height);
}

}  // namespace

std::vector<std::string> Check(gw::Engine& engine, gw::desktop::GlyphAtlas* atlas) {
    std::vector<std::string> faults;
    const gw::Vec2 screen = engine.input().screenSize();
    std::vector<Shown> shown;
    for (gw::Graphic* g : gw::Canvas::GraphicsInDrawOrder(engine)) {
        gw::RectTransform* rt = g->rectTransform();
        if (!rt || !g->canvas()) continue;
        const gw::Rect r = rt->ScreenRect();
        // What the window does not draw: no area, fully transparent (touch fields), no text.
        if (r.width <= 0 || r.height <= 0 || g->color().a <= 0.001f) continue;
        auto* text = dynamic_cast<gw::Text*>(g);
        if (text && text->text().empty()) continue;
        shown.push_back({g, r});
        const std::string path = PathOf(g->gameObject());
        // Crossing one edge is enough: on a 1280 wide screen a right edge at 1280.4 passes and one
        // at 1280.6 is a fault.
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > screen.x + kSlack ||
            r.y + r.height > screen.y + kSlack)
            faults.push_back(fmt::format("{} {} lies outside the screen", path, Describe(r)));
        if (text && atlas) {
            const gw::desktop::TextStyle style =
                gw::desktop::HudRenderer::TextStyleOf(*text, *g->canvas());
            const gw::desktop::PixelRect box{r.x, r.y, r.width, r.height};
            const gw::desktop::TextLayout layout =
                gw::desktop::LayoutText(*atlas, text->text(), box, style);
            // Height matters as much as width, since wrapped text can fit across and still spill
            // below.
            if (layout.width > box.width + kSlack || layout.height > box.height + kSlack)
                faults.push_back(fmt::format("{} \"{}\" needs {:.0f}x{:.0f} in its box {}", path,
                                             text->text(), layout.width, layout.height,
                                             Describe(r)));
        }
    }

    // Buttons a pointer can reach must not overlap each other.
    const gw::EventSystem& events = engine.ModuleOrCreate<gw::EventSystem>();
    std::vector<Shown> buttons;
    for (const Shown& s : shown) {
        const gw::GameObject& go = s.graphic->gameObject();
        const gw::Button* button = go.GetComponent<gw::Button>();
        if (!button || !button->enabled() || dynamic_cast<gw::Text*>(s.graphic)) continue;
        // A press reaches it at its centre or near a corner: a button half under another one
        // still counts, one under a popup's layer does not.
        const gw::Rect& r = s.rect;
        // Small buttons use a quarter of their side: one 4 pixels high is probed 1 pixel in, so
        // its corner points stay inside and distinct.
        const float in = std::min({2.0f, r.width / 4, r.height / 4});
        const gw::Vec2 points[] = {{r.x + r.width / 2, r.y + r.height / 2},
                                   {r.x + in, r.y + in},
                                   {r.x + r.width - in, r.y + in},
                                   {r.x + in, r.y + r.height - in},
                                   {r.x + r.width - in, r.y + r.height - in}};
        const bool reached = std::any_of(std::begin(points), std::end(points), [&](gw::Vec2 p) {
            const gw::GameObject* hit = events.ElementAt(p);
            // The hit may be a child of the button, such as its label, so being within it is
            // enough.
            return hit && IsWithin(*hit, go);
        });
        if (!reached) continue;
        buttons.push_back(s);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const gw::GameObject& a = buttons[i].graphic->gameObject();
            const gw::GameObject& b = buttons[j].graphic->gameObject();
            // A button inside another, or two graphics on one object, share their area by design.
            if (IsWithin(a, b) || IsWithin(b, a)) continue;
            if (Overlap(buttons[i].rect, buttons[j].rect))
                faults.push_back(fmt::format("buttons {} {} and {} {} overlap", PathOf(a),
                                             Describe(buttons[i].rect), PathOf(b),
                                             Describe(buttons[j].rect)));
        }
    return faults;
}

}  // namespace layoutcheck
