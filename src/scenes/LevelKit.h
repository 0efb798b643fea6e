#pragma once
// Small builders for the levels' greybox: solid blocks, trigger volumes, interactable items and
// named markers. A block's transform carries its size (colliders and shapes scale with it).

#include <string>

#include "boot/Tag.h"
#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

class Btn_OpenDoor;
class OpenDoor;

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
                            gw::Vec3 size, Tag tag);
// An interactable item of `kind`: a small solid box on "Default" tagged "item".
gw::Items& MakeItem(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                    int kind, Tag tag = Tag::Item);
// An empty marker object.
gw::GameObject& MakeMarker(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos);

// A door at `pos`: a marker with the door's animator and a solid "Panel" child of `panelSize`
// standing on it, which the open state hides and the closed state shows again. A panel that
// `cutsWalkableMesh` closes the way on the walkable mesh while it stands (each opening rebuilds
// the mesh around it); the others leave the way open and only block the body.
OpenDoor& MakeDoor(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec3 pos,
                   gw::Vec3 panelSize = {3, 3, 0.3f}, bool cutsWalkableMesh = false);

// The lamp colours of a door control.
struct LampColours {
    gw::Color locked{1, 0, 0, 1};
    gw::Color unlocked{0, 1, 0, 1};
};

// A door control: an interactable item of `kind` with its body and lamp materials.
Btn_OpenDoor& MakeDoorControl(gw::Scene& scene, std::string name, gw::Transform& parent,
                              gw::Vec3 pos, int kind, Tag tag, const LampColours& lamps = {});

}  // namespace levelkit
