#pragma once
// A screen-space user-interface canvas: the root of a tree of UI elements drawn over the 3D
// view. A root canvas covers the whole screen; its `RectTransform` is driven (position, scale and
// size follow the screen and the `CanvasScaler` on the same object), so every element below it
// has its world position in screen pixels, origin at the bottom left.
//
// Draw order: canvases by sorting order (higher on top), elements of one order in hierarchy order
// (later on top). A canvas nested in another draws with its parent unless it overrides sorting.
// The same order decides which element a pointer reaches (see EventSystem).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

class Engine;
class Graphic;
class Canvas;

// A graphic that may draw: one under a canvas on an active object, with the canvases above it
// (outermost first). Whether it draws now, and at which order, depends on values (enabled
// flags, sorting orders) that change without the scenes' structure changing.
struct DrawCandidate {
    Graphic* graphic = nullptr;
    std::vector<const Canvas*> canvases;
};

class Canvas : public Component {
    GW_COMPONENT(Canvas, Component);

  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // For a nested canvas: draw at its own sorting order instead of its parent's.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas's elements draw at: its own for a root or an overriding canvas,
    // otherwise its parent canvas's.
    int effectiveSortingOrder() const;

    // Canvas units to screen pixels: the root's CanvasScaler, or 1 without one.
    float scaleFactor() const;
    // The screen in pixels (the engine's; 1280 x 720 while the canvas is in no scene).
    Vec2 screenSize() const;
    // The root canvas's extent in canvas units: screen size / scale factor.
    Vec2 size() const;

    // Every enabled graphic on an active object under an enabled canvas, in draw order (bottom
    // first). The renderer draws this list; pointer routing walks it from the top.
    static std::vector<Graphic*> GraphicsInDrawOrder(const Engine& engine);
    // The same in two halves: the candidates hold while the engine's structure version stays
    // (see Engine::structureVersion), the order is taken from their current values.
    static std::vector<DrawCandidate> DrawCandidates(const Engine& engine);
    static std::vector<Graphic*> InDrawOrder(const std::vector<DrawCandidate>& candidates);

    void Awake() override;

  private:
    Canvas* ParentCanvas() const;

    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace gw
