/*
 * Turns a screen size into the factor from canvas units to pixels. The setters keep out values
 * that would break the division or the logarithms in ScaleFactorFor, and scaleFactor feeds it the
 * engine's screen size, or the default resolution outside a scene.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gw {

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    // Written as a negated comparison so that NaN is refused too; ScaleFactorFor divides by both
    // components.
    if (!(r.x > 0) || !(r.y > 0)) {
        Log::Warning("CanvasScaler '{}': reference resolution {}x{} refused", name(), r.x, r.y);
        return;
    }
    reference_ = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = std::isfinite(m) ? std::clamp(m, 0.0f, 1.0f) : 0.0f;
}

void CanvasScaler::SetConstantScaleFactor(float f) {
    if (!(f > 0) || !std::isfinite(f)) {
        Log::Warning("CanvasScaler '{}': scale factor {} refused", name(), f);
        return;
    }
    constant_ = f;
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
    if (!(screen.x > 0) || !(screen.y > 0)) return 1;
    const float kx = screen.x / reference_.x;
    const float ky = screen.y / reference_.y;
    switch (matchMode_) {
        // For 2400 x 1080 against 1280 x 720 the ratios are 1.875 and 1.5: Expand takes 1.5, so
        // the whole reference area fits, and Shrink takes 1.875.
        case ScreenMatchMode::Expand:
            return std::min(kx, ky);
        case ScreenMatchMode::Shrink:
            return std::max(kx, ky);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Ratios 2 and 0.5 at match 0.5 have logarithms 1 and -1, which blend to 0 and give a factor
    // of 1.
    const float logWeighted = std::lerp(std::log2(kx), std::log2(ky), match_);
    return std::exp2(logWeighted);
}

float CanvasScaler::scaleFactor() const {
    const Vec2 screen =
        gameObject().inScene() ? engine().input().screenSize() : kDefaultReferenceResolution;
    return ScaleFactorFor(screen);
}

}  // namespace gw
