#pragma once
// A UI image: a sprite (by name, with its pixel size) or a plain colour rectangle. Filled images
// show only `fillAmount` of themselves (loading bars, radial cooldowns).

#include <string>

#include "engine/ui/Graphic.h"

namespace gw {

class Image : public Graphic {
    GW_COMPONENT(Image, Graphic);

  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;

    // The sprite's name in the game's sprite list; empty for a plain colour rectangle.
    const std::string& spriteName() const { return spriteName_; }
    // The sprite's size in pixels; (0, 0) when there is no sprite.
    Vec2 spriteSize() const { return spriteSize_; }
    bool hasSprite() const { return !spriteName_.empty(); }
    // Sets the sprite; a negative or non-finite size is taken as (0, 0).
    void SetSprite(std::string name, Vec2 pixelSize);
    void ClearSprite();
    // Sizes the element to its sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Which edge or corner the fill starts from (0 = left/bottom, as the method reads it).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    // 0..1; values outside are clamped, non-finite ones ignored.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  private:
    std::string spriteName_;
    Vec2 spriteSize_{0, 0};
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace gw
