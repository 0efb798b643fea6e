#include "desktop/SceneGather.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace gw::desktop {
namespace {

glm::mat4 ModelMatrix(const Transform& t) {
    const glm::mat4 translate = glm::translate(glm::mat4(1.0f), t.position());
    return glm::scale(translate * glm::mat4_cast(t.rotation()), t.lossyScale());
}

void GatherShapes(const GameObject& obj, const GatherOptions& options, FrameSnapshot& out) {
    // An inactive object hides its whole subtree.
    if (!obj.activeInHierarchy()) return;
    for (const MeshShape* shape : obj.GetComponents<MeshShape>()) {
        if (!shape->enabled()) continue;
        if (shape->role() == ShapeRole::Trigger && !options.showTriggers) continue;
        ShapeDraw d;
        d.kind = shape->kind();
        d.model = ModelMatrix(obj.transform());
        d.color = shape->EffectiveColor();
        d.emissive = shape->emissive();
        out.shapes.push_back(d);
    }
    for (const Transform* child : obj.transform().children())
        GatherShapes(child->gameObject(), options, out);
}

}  // namespace

FrameSnapshot GatherFrame(const Engine& engine, const GatherOptions& options) {
    FrameSnapshot frame;
    engine.ForEachScene([&](Scene& scene) {
        for (const auto& root : scene.roots()) GatherShapes(*root, options, frame);
    });
    return frame;
}

}  // namespace gw::desktop
