/*
 * Scales this object by the screen ratio and its direct children by a blend of that ratio. Update
 * refits when the screen size changes and otherwise waits for a new positive match, storing it in
 * oldMatch before scaling, because ChildFactor reads oldMatch.
 */
#include "display/HelperDev/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "display/ScreenFit.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace HelperDev {

void CanvasScaler::Awake() {
    Fit();
}

void CanvasScaler::Update() {
    if (engine().input().screenSize() != fittedScreen_) {
        Fit();
        // Children already blended follow the new ratio at their blend.
        refitChildren_ = oldMatch > 0;
    }
    if (refitChildren_) {
        refitChildren_ = false;
        ScaleChildren();
        // A match that changed in this same frame still differs from oldMatch, so the next Update
        // applies it.
        return;
    }
    if (match <= 0 || match == oldMatch) return;
    oldMatch = match;
    ScaleChildren();
}

void CanvasScaler::Fit() {
    const gw::Vec2 screen = engine().input().screenSize();
    fittedScreen_ = screen;
    const auto r = ScreenFit::Ratio(baseWidth, baseHeight, screen);
    if (!r || *r <= 0) return;
    ratio = *r;
    ratioChild = 1 / ratio;
    step = std::abs(ratio - ratioChild);
    transform().SetLocalScale(currentScale * ratio);
}

float CanvasScaler::ChildFactor() const {
    // With ratio 1.25, step is 0.45: an oldMatch of 1 gives 0.8, while 0.5 gives 1.025, clamped to
    // 1.
    return std::clamp(ratio - oldMatch * step, 0.0f, 1.0f);
}

void CanvasScaler::ScaleChildren() {
    const float k = ChildFactor();
    for (gw::Transform* child : transform().children())
        if (child) child->SetLocalScale(currentScale * k);
}

}  // namespace HelperDev
