/*
 * Holds intensity, in constructor and setter alike, and range at 0 or more; with 0 as the first
 * argument of max, NaN becomes 0 too.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace gw {

Light::Light(LightType type, float intensity, const Color& color)
    : type_(type), intensity_(std::max(0.0f, intensity)), color_(color) {}

void Light::SetIntensity(float intensity) {
    intensity_ = std::max(0.0f, intensity);
}

void Light::SetRange(float r) {
    range_ = std::max(0.0f, r);
}

}  // namespace gw
