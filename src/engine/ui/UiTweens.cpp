/*
 * Each function hands the engine a getter and a setter lambda over the graphic's own accessors and
 * returns the resulting handle for chaining.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace gw {

Tween ColorTo(TweenEngine& tweens, Graphic& graphic, const Color& to, float duration) {
    // The lambdas keep a raw pointer that owns nothing, so the graphic must outlive their calls.
    Graphic* g = &graphic;
    return tweens.To(
        graphic, [g] { return g->color(); }, [g](const Color& c) { g->SetColor(c); }, to, duration);
}

Tween FadeTo(TweenEngine& tweens, Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return tweens.To(
        graphic, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
}

Tween FillTo(TweenEngine& tweens, Image& image, float to, float duration) {
    Image* img = &image;
    return tweens.To(
        image, [img] { return img->fillAmount(); }, [img](float f) { img->SetFillAmount(f); }, to,
        duration);
}

}  // namespace gw
