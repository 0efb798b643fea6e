#pragma once
// Draws the UI model over the world: every graphic of every enabled canvas in draw order, at
// the screen rectangle its RectTransform gives under the canvas scaler. Images are their colour
// (a sprite is drawn as a framed tile of its tint, the greybox stand-in for its art), filled
// images show their fill amount, texts are laid out in their rectangle with their alignment and
// size, and buttons show whether the pointer is over or pressing them.

#include "desktop/Canvas2D.h"

namespace gw {
class Canvas;
class Engine;
class Graphic;
class Text;
}  // namespace gw

namespace gw::desktop {

class HudRenderer {
  public:
    // Adds the HUD to the canvas's batch (the caller begins and ends it).
    static void Draw(Engine& engine, Canvas2D& canvas);
    // How a text of the canvas is laid out: its size in pixels, its alignment, fitted to its
    // box. The layout check measures texts with the same style.
    static TextStyle TextStyleOf(const Text& text, const Canvas& canvas);

  private:
    static void DrawGraphic(Engine& engine, Canvas2D& canvas, Graphic& g);
};

}  // namespace gw::desktop
