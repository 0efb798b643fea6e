#pragma once
// Small builders shared by the code-built scenes: canvases, panels, labels, images and buttons
// laid out on the 1280 x 720 reference canvas.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace gw {
class Button;
class GameObject;
class Image;
class Object;
class Scene;
class Text;
class Transform;
}  // namespace gw

namespace scenekit {

// A screen-space canvas at `order` with its scaler and the screen fitting (`ScalerUI`): the
// canvas always measures at least 1280 x 720 units, so an element laid out inside the reference
// rectangle is on screen at any window shape.
gw::GameObject& MakeCanvas(gw::Scene& scene, std::string name, int order);
// An element centred at `pos` (reference units from the parent's centre) of `size`.
gw::GameObject& MakeElement(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                            gw::Vec2 size);
// A full-parent panel with a plain colour background.
gw::GameObject& MakePanel(gw::Scene& scene, std::string name, gw::Transform& parent,
                          gw::Color color);
gw::Image& MakeImage(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                     gw::Vec2 size, gw::Color color);
// A text; with a term it is translated (and refreshed when the language changes).
gw::Text& MakeText(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                   gw::Vec2 size, std::string term, int fontSize = 28);
// A button with a background image and, when `term` is set, a translated label "Label". The
// click runs `onClick` while `owner` lives.
gw::Button& MakeButton(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                       gw::Vec2 size, std::string term, std::function<void()> onClick,
                       const gw::Object& owner);

}  // namespace scenekit
