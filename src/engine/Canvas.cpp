/*
 * Resolves canvas properties by walking up the transform parents, and gathers the graphics of all
 * scenes into one paint list. These walks are repeated on each call, so reparenting or disabling a
 * canvas shows in the next query. Scale comes from the root canvas, while sorting order comes from
 * the nearest canvas that overrides it, or else the root.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

namespace gw {

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

Canvas* Canvas::ParentCanvas() const {
    // Starts at the parent, so a canvas never finds itself. Disabled canvases are passed over, so
    // one with only disabled canvases above it counts as a root.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        const Canvas* p = c->ParentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder_;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* p = root->ParentCanvas()) root = p;
    const CanvasScaler* s = root->gameObject().GetComponent<CanvasScaler>();
    return s && s->enabled() ? s->scaleFactor() : 1.0f;
}

Vec2 Canvas::screenSize() const {
    return gameObject().inScene() ? engine().input().screenSize()
                                  : CanvasScaler::kDefaultReferenceResolution;
}

Vec2 Canvas::size() const {
    // In canvas units: a 1920x1080 screen at scale factor 1.5 gives 1280x720.
    return screenSize() / scaleFactor();
}

namespace {
struct DrawEntry {
    int order;
    Graphic* graphic;
};

void CollectGraphics(const GameObject& go, int order, bool underCanvas,
                     std::vector<DrawEntry>& out) {
    if (!go.activeInHierarchy()) return;
    if (const Canvas* c = go.GetComponent<Canvas>()) {
        // A disabled canvas drops its whole subtree, nested canvases included.
        if (!c->enabled()) return;
        // A nested canvas without an override keeps the order handed down. One overriding with 5
        // under a root of 0 paints after all graphics of order 0, even those later in the
        // hierarchy.
        if (!underCanvas || c->overrideSorting()) order = c->sortingOrder();
        underCanvas = true;
    }
    if (underCanvas)
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->enabled()) out.push_back({order, g});
    for (const Transform* ch : go.transform().children())
        CollectGraphics(ch->gameObject(), order, underCanvas, out);
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(const Engine& engine) {
    std::vector<DrawEntry> entries;
    engine.ForEachScene([&](Scene& s) {
        for (const auto& root : s.roots()) CollectGraphics(*root, 0, false, entries);
    });
    // Stable: within one sorting order, hierarchy order decides.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.order < b.order; });
    std::vector<Graphic*> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.graphic);
    return out;
}

}  // namespace gw
