#include "desktop/HudRenderer.h"

#include <algorithm>

#include "desktop/Canvas2D.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace gw::desktop {
namespace {

Color Scaled(const Color& c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// How a button's own graphic reacts to the pointer.
Color ButtonTint(Engine& engine, const GameObject& obj, Color c) {
    const Button* button = obj.GetComponent<Button>();
    if (!button) return c;
    if (!button->interactable()) {
        const float grey = (c.r + c.g + c.b) / 3;
        return {grey * 0.6f, grey * 0.6f, grey * 0.6f, c.a * 0.8f};
    }
    const EventSystem* events = engine.GetModule<EventSystem>();
    if (!events) return c;
    for (int id = PointerEventData::kMousePointerId; id < 10; ++id) {
        const PointerEventData* p = events->FindPointer(id);
        if (p && p->pointerPress.get() == &obj) return Scaled(c, 0.72f);
    }
    const GameObject* hovered = events->ElementAt(engine.input().mousePosition());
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

}  // namespace

TextStyle HudRenderer::TextStyleOf(const Text& text, const Canvas& canvas) {
    TextStyle style;
    style.size = static_cast<float>(text.fontSize()) * canvas.scaleFactor();
    style.color = text.color();
    style.hAlign = HorizontalOf(text.alignment());
    style.vAlign = VerticalOf(text.alignment());
    // Every language's text fits its box: shrunk, then wrapped (the ui.layout test checks it).
    style.bestFit = true;
    return style;
}

void HudRenderer::Draw(Engine& engine, Canvas2D& canvas) {
    for (Graphic* g : Canvas::GraphicsInDrawOrder(engine)) DrawGraphic(engine, canvas, *g);
}

void HudRenderer::DrawGraphic(Engine& engine, Canvas2D& canvas, Graphic& g) {
    RectTransform* rt = g.rectTransform();
    Canvas* owner = g.canvas();
    if (!rt || !owner) return;
    const Rect r = rt->ScreenRect();
    const PixelRect px{r.x, r.y, r.width, r.height};
    if (px.width <= 0 || px.height <= 0) return;
    const Color base = ButtonTint(engine, g.gameObject(), g.color());
    if (base.a <= 0.001f) return;  // invisible touch fields catch pointers but draw nothing

    if (auto* image = dynamic_cast<Image*>(&g)) {
        if (image->type() == Image::Type::Filled) {
            // The fill's origin: right or top edges fill the other way.
            PixelRect area = px;
            const float amount = image->fillAmount();
            const Canvas2D::Fill fill = FillOf(image->fillMethod());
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
            canvas.RectOutline(px, Scaled(base, 0.55f), t);
        }
        return;
    }
    if (auto* text = dynamic_cast<Text*>(&g)) {
        if (text->text().empty()) return;
        TextStyle style = TextStyleOf(*text, *owner);
        style.color = base;
        canvas.Text(px, text->text(), style);
    }
}

}  // namespace gw::desktop
