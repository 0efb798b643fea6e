/*
 * Turns UI graphics into draw calls on the caller's batch and keeps no state between calls. Draw
 * passes the graphics one by one to DrawGraphic, which settles the pixel rectangle and the tinted
 * colour, then branches on image or text. An image without a fill tries DrawIcon first and takes
 * the plain tile when that returns false. A label is a graphic of its own, so ReplacedByIcon looks
 * up from a text to its plate, while HasLabel looks down from the plate to its texts.
 */
#include "desktop/HudRenderer.h"

#include <algorithm>

#include "desktop/Canvas2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gw::desktop {
namespace {

// The cap matters when k brightens: 0.9 at 1.15 would give 1.035. Alpha passes through, so a
// highlight does not change how see-through a plate is.
Color Scaled(const Color& c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// How a button's own graphic reacts to the pointer.
Color ButtonTint(Engine& engine, const GameObject& obj, Color c) {
    const Button* button = obj.GetComponent<Button>();
    if (!button) return c;
    // Tested before press and hover, so a disabled button does not react to the pointer. A colour
    // of 0.9, 0.6, 0.3 averages 0.6 and comes out as 0.36 in all three channels.
    if (!button->interactable()) {
        const float grey = (c.r + c.g + c.b) / 3;
        return {grey * 0.6f, grey * 0.6f, grey * 0.6f, c.a * 0.8f};
    }
    const EventSystem* events = engine.GetModule<EventSystem>();
    if (!events) return c;
    // A press is looked for before a hover, because a pressed button usually has the pointer over
    // it too and would otherwise brighten instead of darken.
    for (int id = PointerEventData::kMousePointerId; id < 10; ++id) {
        const PointerEventData* p = events->FindPointer(id);
        if (p && p->pointerPress.get() == &obj) return Scaled(c, 0.72f);
    }
    const GameObject* hovered = events->ElementAt(engine.input().mousePosition());
    // The element under the mouse may be a child of the button, such as its label, so the walk
    // climbs the parents until it meets the button itself.
    for (const Transform* t = hovered ? &hovered->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &obj) return Scaled(c, 1.15f);
    return c;
}

HAlign HorizontalOf(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::UpperLeft:
        case Text::Alignment::MiddleLeft:
        case Text::Alignment::LowerLeft:
            return HAlign::Left;
        case Text::Alignment::UpperRight:
        case Text::Alignment::MiddleRight:
        case Text::Alignment::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Center;
    }
}

VAlign VerticalOf(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::UpperLeft:
        case Text::Alignment::UpperCenter:
        case Text::Alignment::UpperRight:
            return VAlign::Top;
        case Text::Alignment::LowerLeft:
        case Text::Alignment::LowerCenter:
        case Text::Alignment::LowerRight:
            return VAlign::Bottom;
        default:
            return VAlign::Middle;
    }
}

Canvas2D::Fill FillOf(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal:
            return Canvas2D::Fill::Horizontal;
        case Image::FillMethod::Vertical:
            return Canvas2D::Fill::Vertical;
        default:
            return Canvas2D::Fill::Radial;
    }
}

// A symbol's colour that stands out on a plate: dark on light plates, light on dark ones.
Color OnPlate(const Color& plate) {
    // The weights follow how bright the eye finds each channel: a pure green plate gives 0.587 and
    // gets dark ink, a pure red one gives 0.299 and gets light ink.
    const float luma = 0.299f * plate.r + 0.587f * plate.g + 0.114f * plate.b;
    // A faint plate still gets a symbol of at least 0.85 opacity, so the symbol stays readable.
    const float a = std::max(plate.a, 0.85f);
    return luma > 0.55f ? Color{0.08f, 0.09f, 0.12f, a} : Color{0.96f, 0.97f, 1.0f, a};
}

// Whether the text stands in for the symbol its button's plate now shows.
bool ReplacedByIcon(const Text& text, const HudIcons* icons) {
    // Without a face no glyph can be drawn, so the label has to stay.
    if (!icons || icons->face < 0) return false;
    // Only the direct parent counts as the plate; a text nested deeper is still drawn.
    const Transform* parent = text.gameObject().transform().parent();
    const Image* plate = parent ? parent->gameObject().GetComponent<Image>() : nullptr;
    if (!plate || !plate->hasSprite() || !parent->gameObject().GetComponent<Button>()) return false;
    const IconSpec* icon = icons->table.Find(plate->spriteName());
    return icon && icon->shape == IconSpec::Shape::Glyph && icon->replacesLabel;
}

// Whether a button shows a text of its own (its label), which the symbol then makes room for.
bool HasLabel(const GameObject& button) {
    // Looks at direct children only. A hidden or empty text does not count, so the symbol then
    // takes the middle of the plate.
    for (const Transform* child : button.transform().children()) {
        const GameObject& go = child->gameObject();
        const Text* text = go.GetComponent<Text>();
        if (text && go.activeInHierarchy() && !text->text().empty()) return true;
    }
    return false;
}

}  // namespace

TextStyle HudRenderer::TextStyleOf(const Text& text, const Canvas& canvas) {
    TextStyle style;
    // Font sizes are in canvas units: size 20 at a scale factor of 1.5 is laid out at 30 pixels.
    style.size = static_cast<float>(text.fontSize()) * canvas.scaleFactor();
    style.color = text.color();
    style.hAlign = HorizontalOf(text.alignment());
    style.vAlign = VerticalOf(text.alignment());
    // Every language's text fits its box: shrunk, then wrapped (the ui.layout test checks it).
    style.bestFit = true;
    return style;
}

// A null icons pointer is allowed: images then take their plain fill or tile, and no label is
// dropped.
void HudRenderer::Draw(Engine& engine, Canvas2D& canvas, const HudIcons* icons) {
    for (Graphic* g : Canvas::GraphicsInDrawOrder(engine)) DrawGraphic(engine, canvas, *g, icons);
}

bool HudRenderer::DrawIcon(Canvas2D& canvas, Graphic& g, const PixelRect& px, const Color& base,
                           const IconSpec& icon, int face) {
    const float side = std::min(px.width, px.height);
    const Vec2 centre{px.x + px.width / 2, px.y + px.height / 2};
    const bool button = g.gameObject().GetComponent<Button>() != nullptr;
    switch (icon.shape) {
        case IconSpec::Shape::Ring:
            // A pad: its rim and a faint disc inside, so the stick's reach shows.
            canvas.Circle(centre, side / 2, {base.r, base.g, base.b, base.a * 0.25f}, 48);
            // The rim grows with the pad but stays within 2 to 10 pixels: a side of 100 gives 6, a
            // side of 20 gives 1.2, raised to 2.
            canvas.Ring(centre, side / 2, std::clamp(side * 0.06f, 2.0f, 10.0f), base);
            return true;
        case IconSpec::Shape::Disc:
            canvas.Circle(centre, side / 2, base, 40);
            return true;
        case IconSpec::Shape::Glyph:
            break;
    }
    // Rings and discs have returned by now, since they need no font. A glyph without a face goes
    // back to the caller before anything is drawn.
    if (face < 0) return false;
    // Off a button there is no plate, so Icon's own result decides whether the caller draws the
    // tile. On a button the plate is already down and counts as drawn, whatever Icon returns.
    if (!button) return canvas.Icon(px, icon.codepoint, face, side, base);
    canvas.Rect(px, base);
    const Color ink = OnPlate(base);
    if (!icon.replacesLabel && HasLabel(g.gameObject())) {
        // The symbol above the label's line, which is centred on the plate.
        const float size = side * 0.36f;
        // Here y grows upward. On a 100 by 100 plate at y 0 the size is 36, so the band runs from
        // y 58 to 94 and leaves a gap of 6 at the top.
        const PixelRect band{px.x, px.y + px.height - side * 0.06f - size, px.width, size};
        canvas.Icon(band, icon.codepoint, face, size, ink);
    } else {
        canvas.Icon(px, icon.codepoint, face, side * 0.72f, ink);
    }
    return true;
}

void HudRenderer::DrawGraphic(Engine& engine, Canvas2D& canvas, Graphic& g, const HudIcons* icons) {
    RectTransform* rt = g.rectTransform();
    Canvas* owner = g.canvas();
    if (!rt || !owner) return;
    const Rect r = rt->ScreenRect();
    const PixelRect px{r.x, r.y, r.width, r.height};
    if (px.width <= 0 || px.height <= 0) return;
    // The tint reacts only for a graphic on the same object as the Button; a label on a child
    // object keeps its own colour.
    const Color base = ButtonTint(engine, g.gameObject(), g.color());
    if (base.a <= 0.001f) return;  // invisible touch fields catch pointers but draw nothing

    if (auto* image = ComponentCast<Image>(&g)) {
        // Filled images skip the lookup, so their fill amount is shown even when their sprite has
        // an icon.
        const IconSpec* icon = icons && image->hasSprite() && image->type() != Image::Type::Filled
                                   ? icons->table.Find(image->spriteName())
                                   : nullptr;
        if (icon && DrawIcon(canvas, g, px, base, *icon, icons->face)) return;
        if (image->type() == Image::Type::Filled) {
            // The fill's origin: right or top edges fill the other way.
            PixelRect area = px;
            const float amount = image->fillAmount();
            const Canvas2D::Fill fill = FillOf(image->fillMethod());
            // With origin 1 the filled part is a plain rectangle against the far edge: x 10, width
            // 200 and amount 0.25 give a start of 160 and a width of 50.
            if (fill == Canvas2D::Fill::Horizontal && image->fillOrigin() == 1) {
                area.x += area.width * (1 - amount);
                canvas.Rect({area.x, area.y, area.width * amount, area.height}, base);
            } else if (fill == Canvas2D::Fill::Vertical && image->fillOrigin() == 1) {
                area.y += area.height * (1 - amount);
                canvas.Rect({area.x, area.y, area.width, area.height * amount}, base);
            } else {
                canvas.FilledRect(area, base, fill, amount);
            }
        } else {
            canvas.Rect(px, base);
        }
        if (image->hasSprite() && std::min(px.width, px.height) >= 12) {
            // A frame in a darker shade tells a sprite's tile from a plain panel.
            const float t = std::clamp(std::min(px.width, px.height) * 0.06f, 1.0f, 4.0f);
            // Drawn around the whole rectangle and not just the filled part, so the full extent of
            // a part-filled image stays visible.
            canvas.RectOutline(px, Scaled(base, 0.55f), t);
        }
        return;
    }
    if (auto* text = ComponentCast<Text>(&g)) {
        if (text->text().empty() || ReplacedByIcon(*text, icons)) return;
        TextStyle style = TextStyleOf(*text, *owner);
        // Replaces the text's plain colour with the tinted one, so a text that carries the Button
        // itself also shows press and hover.
        style.color = base;
        canvas.Text(px, text->text(), style);
    }
}

}  // namespace gw::desktop
