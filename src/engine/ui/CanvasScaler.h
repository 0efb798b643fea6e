#pragma once
// Scales a screen-space canvas with the screen so that a layout authored at the reference
// resolution (1280 x 720) keeps its proportions. The scale factor multiplies canvas units into
// screen pixels; the canvas then measures screen size / scale factor units.
//
// With `ScreenMatchMode::MatchWidthOrHeight` the factor blends, in log space, between fitting
// the width (match 0) and fitting the height (match 1): a 2400 x 1080 screen gives 1.875 at
// match 0 and 1.5 at match 1. Blending in log space keeps a 0.5 match symmetric between a screen
// twice as wide and one twice as tall.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

class CanvasScaler : public Component {
    GW_COMPONENT(CanvasScaler, Component);

  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static constexpr Vec2 kDefaultReferenceResolution{1280, 720};

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }

    // Reference resolution; non-positive components are refused (logged) and keep the old value.
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);
    // 0 fits the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // The factor used in ConstantPixelSize mode (default 1); must be positive.
    float constantScaleFactor() const { return constant_; }
    void SetConstantScaleFactor(float f);

    // The factor for a screen of `screen` pixels. A screen without area (a minimised window)
    // gives 1 so that layout stays finite.
    float ScaleFactorFor(Vec2 screen) const;
    // The factor for the engine's current screen size.
    float scaleFactor() const;

  private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 reference_ = kDefaultReferenceResolution;
    float match_ = 0;
    float constant_ = 1;
};

}  // namespace gw
