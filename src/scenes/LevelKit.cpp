#include "scenes/LevelKit.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/NavMeshWalkable.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "mechanisms/Items.h"

namespace levelkit {

namespace {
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

gw::GameObject& MakeTrigger(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                            gw::Vec3 size, std::string_view tag) {
    gw::GameObject& obj = Place(scene, std::move(name), parent, pos, size);
    obj.SetTag(std::string(tag));
    obj.SetLayer(gw::LayerMask::kIgnoreRaycast);
    obj.AddComponent<gw::BoxCollider>().SetIsTrigger(true);
    return obj;
}

gw::Items& MakeItem(gw::Scene& scene, std::string name, gw::Transform* parent, gw::Vec3 pos,
                    int kind, std::string_view tag) {
    gw::GameObject& obj = Place(scene, std::move(name), parent, pos, {0.4f, 0.4f, 0.4f});
    obj.SetTag(std::string(tag));
    obj.SetLayer(gw::LayerMask::kDefault);
    obj.AddComponent<gw::BoxCollider>();
    obj.AddComponent<gw::MeshShape>(gw::ShapeKind::Box, gw::ShapeRole::Item);
    return obj.AddComponent<gw::Items>(static_cast<gw::IdItem>(kind));
}

gw::GameObject& MakeMarker(gw::Scene& scene, std::string name, gw::Transform* parent,
                           gw::Vec3 pos) {
    gw::GameObject& obj = scene.CreateObject(std::move(name), parent);
    obj.transform().SetLocalPosition(pos);
    return obj;
}

}  // namespace levelkit
