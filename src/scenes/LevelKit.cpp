/*
 * Builds level pieces by creating an object under a parent, placing it, and adding the components
 * that make it solid, visible or interactive. Sized pieces go through one placing helper, which
 * puts the size in the object's scale; markers keep the scale they are created with. The larger
 * builders stack on the smaller ones: a door is a marker with a block as its child, and a door
 * control is an item with one more component. References returned point into objects created
 * through the scene.
 */
#include "scenes/LevelKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"
#include "scenes/AnimationSounds.h"

namespace levelkit {

namespace {
// The size becomes the local scale, so anything parented to the result is scaled by it too, as is
// the piece itself by a scaled parent.
gw::GameObject& Place(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                      gw::Vec3 size) {
    gw::GameObject& obj = scene.CreateObject(std::move(name), parent);
    obj.transform().SetLocalPosition(pos);
    obj.transform().SetLocalScale(size);
    return obj;
}
}  // namespace

gw::GameObject& MakeBlock(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                          gw::Vec3 size, gw::ShapeRole role, std::string_view layer) {
    gw::GameObject& obj = Place(scene, std::move(name), parent, pos, size);
    obj.SetLayer(gw::LayerMask::NameToLayer(layer));
    obj.AddComponent<gw::BoxCollider>();
    obj.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, role);
    // Floors make the walkable mesh and walls cut it, so that a way found on it is a way the
    // character can walk. (Pieces that move, doors and debris, stay out of it: each move would
    // rebuild the mesh.)
    if (role == gw::ShapeRole::Floor) obj.AddComponent<gw::NavMeshWalkable>();
    if (role == gw::ShapeRole::Wall) obj.AddComponent<gw::NavMeshWalkable>(false);
    return obj;
}

// Gets a collider but no shape, so nothing is drawn.
gw::GameObject& MakeTrigger(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                            gw::Vec3 size, Tag tag) {
    gw::GameObject& obj = Place(scene, std::move(name), parent, pos, size);
    SetTag(obj, tag);
    // Keeps the volume out of ray queries that skip this layer, so it does not hide what lies
    // behind or inside it.
    obj.SetLayer(gw::LayerMask::kIgnoreRaycast);
    obj.AddComponent<gw::BoxCollider>().SetIsTrigger(true);
    return obj;
}

gw::Items& MakeItem(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                    int kind, Tag tag) {
    gw::GameObject& obj = Place(scene, std::move(name), parent, pos, {0.4f, 0.4f, 0.4f});
    SetTag(obj, tag);
    obj.SetLayer(gw::LayerMask::kDefault);
    obj.AddComponent<gw::BoxCollider>();
    obj.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, gw::ShapeRole::Item);
    // The number is cast straight to the enum, so callers must pass a value that `gw::IdItem`
    // defines.
    return obj.AddComponent<gw::Items>(static_cast<gw::IdItem>(kind));
}

gw::GameObject& MakeMarker(gw::Scene& scene, std::string name, gw::Transform* parent,
                           gw::Vec3 pos) {
    gw::GameObject& obj = scene.CreateObject(std::move(name), parent);
    obj.transform().SetLocalPosition(pos);
    return obj;
}

OpenDoor& MakeDoor(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec3 pos,
                   gw::Vec3 panelSize, bool cutsWalkableMesh) {
    gw::GameObject& door = MakeMarker(scene, std::move(name), &parent, pos);
    // Raised by half its height so that its foot is at the marker: a panel 3 high is centred at
    // 1.5 and spans 0 to 3. The size sits on the panel alone, which leaves the door object
    // unscaled.
    gw::GameObject& panel = MakeBlock(scene, "Panel", &door.transform(), {0, panelSize.y / 2, 0},
                                      panelSize, gw::ShapeRole::Door);
    // A block in the door role gets no walkable component from `MakeBlock`, so a door that should
    // cut the mesh adds its own here.
    if (cutsWalkableMesh) panel.AddComponent<gw::NavMeshWalkable>(false);
    auto& anim = door.AddComponent<gw::Animator>();
    anim.AddState("Closed");
    anim.AddState("Open", 1.0f);
    anim.AddParameter("status", OpenDoor::kClosed);
    anim.MapStatus(OpenDoor::kOpen, "Open");
    anim.MapStatus(OpenDoor::kClosed, "Closed");
    // The panel may be destroyed before the door's animator (a scene unloading).
    const gw::Ref<gw::GameObject> p(&panel);
    // Only the panel is switched off. The animator sits on the parent, which stays active and can
    // still reach "Closed" and bring the panel back.
    anim.AddStateEvent("Open", 0.0f, [p] {
        if (gw::GameObject* o = p.get()) o->SetActive(false);
    });
    anim.AddStateEvent("Closed", 0.0f, [p] {
        if (gw::GameObject* o = p.get()) o->SetActive(true);
    });
    animsounds::BindDoorOpening(anim, "Open");
    OpenDoor& od = door.AddComponent<OpenDoor>();
    od.animator = &anim;
    return od;
}

Btn_OpenDoor& MakeDoorControl(gw::Scene& scene, std::string name, gw::Transform& parent,
                              gw::Vec3 pos, int kind, Tag tag, const LampColours& lamps) {
    gw::Items& items = MakeItem(scene, std::move(name), &parent, pos, kind, tag);
    Btn_OpenDoor& b = items.gameObject().AddComponent<Btn_OpenDoor>();
    b.nut1 = std::make_shared<gw::Material>("ButtonBody");
    // Order matters: index 0 is the locked lamp and index 1 the unlocked one. Each control gets
    // its own material instances, so changing one leaves other controls alone.
    b.materials = {std::make_shared<gw::Material>("LampLocked", lamps.locked),
                   std::make_shared<gw::Material>("LampUnlocked", lamps.unlocked)};
    return b;
}

}  // namespace levelkit
