#pragma once
// Draws the UI model over the world: every graphic of every enabled canvas in draw order, at
// the screen rectangle its RectTransform gives under the canvas scaler. Images are their colour
// (a sprite is drawn as a framed tile of its tint, the greybox stand-in for its art), filled
// images show their fill amount, texts are laid out in their rectangle with their alignment and
// size, and buttons show whether the pointer is over or pressing them.

namespace gw {
class Engine;
class Graphic;
}  // namespace gw

namespace gw::desktop {

class Canvas2D;

class HudRenderer {
  public:
    // Adds the HUD to the canvas's batch (the caller begins and ends it).
    static void Draw(Engine& engine, Canvas2D& canvas);

  private:
    static void DrawGraphic(Engine& engine, Canvas2D& canvas, Graphic& g);
};

}  // namespace gw::desktop
