#pragma once
// Tween shortcuts for UI graphics: the colour of an image or a text, its alpha alone, and an
// image's fill amount. They run on the tween engine like any other tween (game time, default
// ease, chainable handle) and die with the graphic.
//
//   auto& tweens = engine.ModuleOrCreate<TweenEngine>();
//   ColorTo(tweens, overlay, Color{0, 0, 0, 0}, 3.0f).OnComplete([&] { ... });
//   FillTo(tweens, loadingBar, 1.0f, 9.0f).SetEase(Ease::InOutSine);

#include "engine/core/Math.h"
#include "engine/motion/TweenEngine.h"

namespace gw {

class Graphic;
class Image;

// The whole colour (alpha included) from its value when the tween starts.
Tween ColorTo(TweenEngine& tweens, Graphic& graphic, const Color& to, float duration);
// The alpha only; the colour channels stay free for other changes meanwhile.
Tween FadeTo(TweenEngine& tweens, Graphic& graphic, float alpha, float duration);
// The fill amount (clamped to 0..1 like every fill).
Tween FillTo(TweenEngine& tweens, Image& image, float to, float duration);

}  // namespace gw
