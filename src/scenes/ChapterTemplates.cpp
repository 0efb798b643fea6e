/*
 * Makes each chapter's fixed geometry as a prefab. BuildTemplate creates a root with one ground
 * slab from kGrounds, and index 0 also gets chapter one's own geometry. ChapterTemplate wraps that
 * call, so the objects come into being when the prefab is invoked, and FillChapterTemplates stores
 * the three prefabs in LoadData.
 */
#include "scenes/ChapterTemplates.h"

#include <fmt/format.h>

#include "boot/LoadData.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshShape.h"
#include "scenes/Chapter1Level.h"

namespace {

struct Ground {
    gw::Vec3 centre;
    gw::Vec3 size;
};

// Each chapter's ground; the chapters' rooms are built on it.
constexpr Ground kGrounds[3] = {
    {{10, -0.5f, 20}, {80, 1, 100}},
    {{315, -0.5f, 20}, {80, 1, 100}},
    {{60, -0.5f, -600}, {80, 1, 100}},
};

void AddBlock(gw::GameObject& parent, std::string name, gw::Vec3 pos, gw::Vec3 size,
              gw::ShapeRole role) {
    auto obj = gw::GameObject::Create(std::move(name));
    obj->transform().SetLocalPosition(pos);
    // The size goes in as the object's scale; the collider and the box shape are added with no
    // size of their own.
    obj->transform().SetLocalScale(size);
    obj->SetLayer(gw::LayerMask::NameToLayer("wall"));
    obj->AddComponent<gw::BoxCollider>();
    obj->AddComponent<gw::MeshShape>(gw::ShapeKind::Box, role);
    if (role == gw::ShapeRole::Floor) obj->AddComponent<gw::NavMeshWalkable>();
    parent.AddChild(std::move(obj));
}

std::unique_ptr<gw::GameObject> BuildTemplate(int index) {
    auto root = gw::GameObject::Create(fmt::format("MapTemplate{}", index + 1));
    const Ground& g = kGrounds[index];
    AddBlock(*root, "Ground", g.centre, g.size, gw::ShapeRole::Floor);
    if (index == 0) AddChapter1Geometry(*root);
    return root;
}

}  // namespace

gw::Prefab ChapterTemplate(int index) {
    // Guards the kGrounds lookup in BuildTemplate, which does not check its index.
    if (index < 0 || index > 2) return {};
    return [index] { return BuildTemplate(index); };
}

void FillChapterTemplates(LoadData& holder) {
    for (int i = 0; i < 3; ++i) holder.Maps[static_cast<size_t>(i)] = ChapterTemplate(i);
}
