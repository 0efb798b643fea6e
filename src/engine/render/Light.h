#pragma once
// A light of the scene. State only: the desktop renderer reads it; headless it is what tests see.
// Switching a light on or off is the component's `SetEnabled`.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

enum class LightType { Directional, Point, Spot };

class Light final : public Component {
    GW_COMPONENT(Light, Component);

  public:
    explicit Light(LightType type = LightType::Point, float intensity = 1.0f,
                   const Color& color = Color{});

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    float intensity() const { return intensity_; }
    // Negative intensities are meaningless to the renderer; they are clamped to 0.
    void SetIntensity(float intensity);
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Reach of a point or spot light in world units.
    float range() const { return range_; }
    void SetRange(float r);

  private:
    LightType type_;
    float intensity_;
    Color color_;
    float range_ = 10.0f;
};

}  // namespace gw
