#pragma once
// Small builders for the levels' greybox: solid blocks, trigger volumes, interactable items and
// named markers. A block's transform carries its size (colliders and shapes scale with it).

#include <string>

#include "engine/Math.h"
#include "engine/MeshShape.h"

namespace gw {
class GameObject;
class Items;
class Scene;
class Transform;
}  // namespace gw

namespace levelkit {

// A solid box of `size` centred at `pos` (local to `parent`) on `layer`, drawn in `role`'s
// colour. Floors are walkable for the navigation mesh.
gw::GameObject& MakeBlock(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                          gw::Vec3 size, gw::ShapeRole role, std::string_view layer = "wall");
// An invisible trigger box tagged `tag`.
gw::GameObject& MakeTrigger(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                            gw::Vec3 size, std::string_view tag);
// An interactable item of `kind`: a small solid box on "Default" tagged "item".
gw::Items& MakeItem(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                    int kind, std::string_view tag = "item");
// An empty marker object.
gw::GameObject& MakeMarker(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos);

}  // namespace levelkit
