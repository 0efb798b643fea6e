/*
 * Builds the game objects of code-made scenes: an object is created in the scene, gets a
 * RectTransform through Ensure, then its graphic, and comes back as a reference for further
 * set-up. MakeElement does the placing for images, texts and buttons, while MakeCanvas makes the
 * root and MakePanel fills its parent instead. Elements take a parent transform, so a scene is
 * built from the canvas down.
 */
#include "scenes/SceneKit.h"

#include "display/ScalerUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenekit {

gw::GameObject& MakeCanvas(gw::Scene& scene, std::string name, int order) {
    gw::GameObject& canvas = scene.CreateObject(std::move(name));
    canvas.AddComponent<gw::Canvas>().SetSortingOrder(order);
    canvas.AddComponent<gw::CanvasScaler>();
    // The fit follows the screen's shape: the height on screens at least as wide as 16:9, the
    // width on narrower ones, so the 1280 x 720 layout stays whole on a tall window too.
    canvas.AddComponent<ScalerUI>();
    gw::RectTransform::Ensure(canvas);
    return canvas;
}

gw::GameObject& MakeElement(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                            gw::Vec2 size) {
    gw::GameObject& go = scene.CreateObject(std::move(name), &parent);
    gw::RectTransform& rt = gw::RectTransform::Ensure(go);
    // Both anchors sit at the parent's middle, so the size delta is the element's whole size and
    // the position counts from that middle. With size {200, 80} at {0, 300} in a 720-high parent
    // the element spans 260 to 340, inside the half height of 360.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
}

gw::GameObject& MakePanel(gw::Scene& scene, std::string name, gw::Transform& parent,
                          gw::Color color) {
    gw::GameObject& go = scene.CreateObject(std::move(name), &parent);
    gw::RectTransform::Ensure(go).StretchToParent();
    go.AddComponent<gw::Image>().SetColor(color);
    return go;
}

gw::Image& MakeImage(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                     gw::Vec2 size, gw::Color color) {
    gw::Image& image =
        MakeElement(scene, std::move(name), parent, pos, size).AddComponent<gw::Image>();
    image.SetColor(color);
    return image;
}

gw::Text& MakeText(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                   gw::Vec2 size, std::string term, int fontSize) {
    gw::Text& text =
        MakeElement(scene, std::move(name), parent, pos, size).AddComponent<gw::Text>();
    text.SetFontSize(fontSize);
    if (!term.empty()) {
        // The copy into SetText comes before the move, which would leave term unspecified. Without
        // a term both calls are skipped and the text is left for the caller to fill.
        text.SetText(term);
        text.SetTerm(std::move(term));
    }
    return text;
}

gw::Button& MakeButton(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                       gw::Vec2 size, std::string term, std::function<void()> onClick,
                       const gw::Object& owner) {
    gw::GameObject& go = MakeElement(scene, std::move(name), parent, pos, size);
    go.AddComponent<gw::Image>().SetColor({0.18f, 0.2f, 0.26f, 0.95f});
    gw::Button& button = go.AddComponent<gw::Button>();
    if (onClick) button.onClick().AddListener(std::move(onClick), owner);
    // The label is a child centred on the button, with the button's own size and MakeText's
    // default font size of 28.
    if (!term.empty()) MakeText(scene, "Label", go.transform(), {0, 0}, size, std::move(term));
    return button;
}

}  // namespace scenekit
