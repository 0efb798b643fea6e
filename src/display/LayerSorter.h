#pragma once
// Keeps a sprite's draw order in step with where it stands: with the default Y axis, the lower
// an object is on the screen the higher its order, so it is drawn in front of the ones behind
// it. The order is `_originOrder` - coordinate / `_precision` + `_offset`, truncated toward zero,
// recomputed at start and then at most every `_updateFrequency` seconds of game time.

#include <optional>

#include "engine/core/Component.h"

namespace gw {
class Canvas;
class Renderer;
}  // namespace gw

// Which point of the renderer is sorted on.
enum class SortingOrigin { Pivot = 0, Bottom = 1, Top = 2, Left = 3, Right = 4 };
// Which coordinate of that point.
enum class SortingAxis { X = 0, Y = 1 };

class LayerSorter : public gw::Behaviour {
    GW_COMPONENT(LayerSorter, gw::Behaviour);

  public:
    int _originOrder = 2;
    // World units per sorting step; must not be 0.
    float _precision = 1;
    int _offset = 0;
    // Computes once at start, then switches itself off.
    bool _runOnlyOnce = false;
    SortingOrigin _sortingSelector = SortingOrigin::Pivot;
    SortingAxis _sortingAxis = SortingAxis::Y;
    // The renderer on the same object, found when the object wakes.
    gw::Renderer* _renderer = nullptr;
    float _timeLeft = 0;
    float _updateFrequency = 0.1f;
    // When set, `canvas` takes the renderer's order too (a world-space label on a sprite).
    bool isCanvas = false;
    gw::Canvas* canvas = nullptr;

    LayerSorter() = default;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Sets the order now. Returns false (logged once) when it cannot: no renderer, a precision
    // of 0, or an order outside the integers.
    bool Recompute();
    // The order for a sorting coordinate, or none when it is not a finite integer.
    std::optional<int> OrderFor(float coordinate) const;

  private:
    float SortingCoordinate() const;
    void ReportOnce(const char* what);

    bool reported_ = false;
};
