/*
 * Derives a draw order from an object's position and writes it to the renderer and, if asked, to a
 * canvas. Start and the LateUpdate timer both go through Recompute, which picks the coordinate,
 * converts it with OrderFor and applies the result only if there is one. Awake must have looked up
 * the renderer before that.
 */
#include "display/LayerSorter.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

void LayerSorter::Awake() {
    _renderer = gameObject().GetComponent<gw::Renderer>();
}

void LayerSorter::Start() {
    Recompute();
    // Disabling stops LateUpdate, even when the one computation failed.
    if (_runOnlyOnce) SetEnabled(false);
}

void LayerSorter::LateUpdate() {
    _timeLeft -= engine().time().deltaTime;
    if (_timeLeft > 0) return;
    Recompute();
    // The timer restarts from the full interval, so any overshoot is dropped; an interval of 0
    // recomputes every frame.
    _timeLeft = _updateFrequency;
}

std::optional<int> LayerSorter::OrderFor(float coordinate) const {
    if (_precision == 0) return std::nullopt;
    // With origin 2, precision 1 and offset 0, a y of -3.5 gives 5.5 and so order 5, while 4.5
    // gives -2.5 and so -2. Working in double keeps large int settings from overflowing before the
    // range check.
    const double order = static_cast<double>(_originOrder) -
                         static_cast<double>(coordinate) / static_cast<double>(_precision) +
                         static_cast<double>(_offset);
    // Converting a value outside int range is undefined; such a position is bad scene data.
    if (!std::isfinite(order) || order <= -2147483649.0 || order >= 2147483648.0)
        return std::nullopt;
    return static_cast<int>(std::trunc(order));
}

float LayerSorter::SortingCoordinate() const {
    gw::Vec3 point = transform().position();
    // Pivot needs no bounds. The other choices dereference the renderer, so Recompute checks it
    // before calling here.
    if (_sortingSelector != SortingOrigin::Pivot) {
        const gw::Bounds b = _renderer->bounds();
        point = b.center;
        switch (_sortingSelector) {
            case SortingOrigin::Bottom:
                point.y -= b.extents.y;
                break;
            case SortingOrigin::Top:
                point.y += b.extents.y;
                break;
            case SortingOrigin::Left:
                point.x -= b.extents.x;
                break;
            case SortingOrigin::Right:
                point.x += b.extents.x;
                break;
            default:
                // A value outside the list sorts on the object's own position.
                point = transform().position();
                break;
        }
    }
    return _sortingAxis == SortingAxis::X ? point.x : point.y;
}

bool LayerSorter::Recompute() {
    if (!_renderer) {
        ReportOnce("no renderer on the object");
        return false;
    }
    const auto order = OrderFor(SortingCoordinate());
    if (!order) {
        ReportOnce("the order is not a whole number (precision 0 or a position far out)");
        return false;
    }
    _renderer->SetSortingOrder(*order);
    if (isCanvas) {
        if (canvas)
            canvas->SetSortingOrder(*order);
        else
            ReportOnce("isCanvas is set but no canvas is given");
    }
    return true;
}

void LayerSorter::ReportOnce(const char* what) {
    // One flag covers every reason, so only the first problem on this component is logged.
    if (reported_) return;
    reported_ = true;
    gw::Log::Warning("LayerSorter on '{}': {}; the order is left as it is", gameObject().name(),
                     what);
}
