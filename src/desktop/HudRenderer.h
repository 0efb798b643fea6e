#pragma once
// Draws the UI model over the world: every graphic of every enabled canvas in draw order, at
// the screen rectangle its RectTransform gives under the canvas scaler. Images are their colour
// (a sprite is drawn as a framed tile of its tint, the greybox stand-in for its art), filled
// images show their fill amount, texts are laid out in their rectangle with their alignment and
// size, and buttons show whether the pointer is over or pressing them. A sprite with an icon
// (assets/icons.json) draws it: a button keeps its plate and shows the symbol in a colour that
// reads on it (above its label when it has one), any other image is the symbol or shape alone
// in its own colour.

#include "desktop/Canvas2D.h"
#include "desktop/IconTable.h"
#include "engine/core/Math.h"

namespace gw {
class Canvas;
class Engine;
class Graphic;
class Text;
}  // namespace gw

namespace gw::desktop {

// The icon table and the glyph atlas face of its font; without the face (the font missing) the
// glyph icons keep the plain tile and only the shapes are drawn.
struct HudIcons {
    IconTable table;
    int face = -1;
};

class HudRenderer {
  public:
    // Adds the HUD to the canvas's batch (the caller begins and ends it).
    static void Draw(Engine& engine, Canvas2D& canvas, const HudIcons* icons = nullptr);
    // How a text of the canvas is laid out: its size in pixels, its alignment, fitted to its
    // box. The layout check measures texts with the same style.
    static TextStyle TextStyleOf(const Text& text, const Canvas& canvas);

  private:
    static void DrawGraphic(Engine& engine, Canvas2D& canvas, Graphic& g, const HudIcons* icons);
    // Whether the image's icon was drawn (else it takes the plain tile).
    static bool DrawIcon(Canvas2D& canvas, Graphic& g, const PixelRect& px, const Color& base,
                         const IconSpec& icon, int face);
};

}  // namespace gw::desktop
