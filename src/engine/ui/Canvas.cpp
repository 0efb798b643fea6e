/*
 * Works out which canvas governs an element, how canvas units map to pixels, and in what order
 * graphics draw. Single-canvas queries climb the parents through ParentCanvas. Draw order takes
 * two steps: DrawCandidates walks the scenes and records each graphic with its chain of canvases,
 * and InDrawOrder applies the current enabled flags and sorting orders to that list, so the list
 * can be reused while the structure stays the same.
 */
#include "engine/ui/Canvas.h"
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gw {

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

// The search starts at the parent, so a canvas does not find itself, and it passes over disabled
// canvases.
Canvas* Canvas::ParentCanvas() const {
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
    // Climbs to the nearest overriding canvas, or else the topmost. A nested canvas of order 9
    // under a root of order 5 gives 5, or 9 when it overrides.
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
    // At 2400 x 1080 with a factor of 1.5 this gives 1600 x 720 units.
    return screenSize() / scaleFactor();
}

namespace {
struct DrawEntry {
    int order;
    Graphic* graphic;
};

void CollectCandidates(const GameObject& go, std::vector<const Canvas*>& path,
                       std::vector<DrawCandidate>& out) {
    // Returning before the push keeps `path` balanced, and skips the whole subtree.
    if (!go.activeInHierarchy()) return;
    const Canvas* c = go.GetComponent<Canvas>();
    // Disabled canvases are recorded too, since they may be enabled later without a new walk.
    // Pushing before the graphics are read puts a graphic on the canvas's own object under that
    // canvas.
    if (c) path.push_back(c);
    if (!path.empty())
        for (Graphic* g : go.GetComponents<Graphic>()) out.push_back({g, path});
    // Children follow their parent's graphics, which places them on top within one sorting order.
    for (const Transform* ch : go.transform().children())
        CollectCandidates(ch->gameObject(), path, out);
    if (c) path.pop_back();
}
}  // namespace

std::vector<DrawCandidate> Canvas::DrawCandidates(const Engine& engine) {
    std::vector<DrawCandidate> out;
    std::vector<const Canvas*> path;
    engine.ForEachScene([&](Scene& s) {
        for (const auto& root : s.roots()) CollectCandidates(*root, path, out);
    });
    return out;
}

// The candidates hold raw pointers that are dereferenced here, so their graphics and canvases must
// still exist.
std::vector<Graphic*> Canvas::InDrawOrder(const std::vector<DrawCandidate>& candidates) {
    std::vector<DrawEntry> entries;
    entries.reserve(candidates.size());
    for (const DrawCandidate& d : candidates) {
        if (!d.graphic->enabled()) continue;
        // A disabled canvas hides everything below it; a nested one draws at its parent's order
        // unless it overrides sorting.
        bool shown = true;
        bool underCanvas = false;
        int order = 0;
        for (const Canvas* c : d.canvases) {
            if (!c->enabled()) {
                shown = false;
                break;
            }
            // The chain runs from the outermost canvas inward: the first sets the order, later
            // ones replace it if they override. Orders 0, 5 without override and 3 with override
            // give 3.
            if (!underCanvas || c->overrideSorting()) order = c->sortingOrder();
            underCanvas = true;
        }
        if (shown) entries.push_back({order, d.graphic});
    }
    // Stable: within one sorting order, hierarchy order decides.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.order < b.order; });
    std::vector<Graphic*> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.graphic);
    return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(const Engine& engine) {
    return InDrawOrder(DrawCandidates(engine));
}

}  // namespace gw
