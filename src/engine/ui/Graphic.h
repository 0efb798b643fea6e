#pragma once
// Base of the UI elements that draw something (images, texts): a colour and whether the element
// catches pointers. Pointers reach the topmost raycast target under them; an invisible element
// (alpha 0) still catches pointers, which is how full-area touch fields are made.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace gw {

class Canvas;
class RectTransform;

class Graphic : public Component {
    GW_COMPONENT(Graphic, Component);

  public:
    Graphic() = default;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The material the element is drawn with; null means the renderer's plain UI material.
    const MaterialRef& material() const { return material_; }
    void SetMaterial(MaterialRef m) { material_ = std::move(m); }
    // What the renderer draws with, asked each time the element is drawn. Subclasses that need a
    // variant of the normal material (a different stencil test, a tint) return it here.
    virtual MaterialRef materialForRendering() const { return material_; }

    // The element's layout (added on wake if missing).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Whether a pointer at this screen point hits the element: a raycast target, active and
    // enabled, under an enabled canvas, and the point inside its rectangle.
    virtual bool Raycast(Vec2 screenPoint) const;

    void Awake() override;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

  private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    MaterialRef material_;
};

}  // namespace gw
