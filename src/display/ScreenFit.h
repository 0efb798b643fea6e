#pragma once
// The aspect comparison shared by the fitting components: how much wider than the reference
// resolution the screen is, as (baseHeight / screenHeight) / (baseWidth / screenWidth).
// 1 for a 16:9 screen against 1280 x 720, above 1 for a wider screen (1.25 for 2400 x 1080),
// below 1 for a narrower one (0.75 for 1024 x 768).

#include <cmath>
#include <optional>

#include "engine/core/Math.h"

namespace ScreenFit {

// The ratio, or none when the screen or the reference has no area (a minimised window, a
// reference left at zero): the caller keeps the fit it has.
inline std::optional<float> Ratio(float baseWidth, float baseHeight, gw::Vec2 screen) {
    if (!(baseWidth > 0) || !(baseHeight > 0) || !(screen.x > 0) || !(screen.y > 0))
        return std::nullopt;
    const float r = (baseHeight / screen.y) / (baseWidth / screen.x);
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

}  // namespace ScreenFit
