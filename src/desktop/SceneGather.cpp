#include "desktop/SceneGather.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFilterEffect.h"
#include "engine/render/Light.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace gw::desktop {
namespace {

glm::mat4 ModelMatrix(const Transform& t) {
    const glm::mat4 translate = glm::translate(glm::mat4(1.0f), t.position());
    return glm::scale(translate * glm::mat4_cast(t.rotation()), t.lossyScale());
}

// A colour of the shape's own first, then its renderer's material (the game recolours
// materials), then the role's.
Color ShapeColor(const MeshShape& shape, const Renderer* renderer) {
    if (shape.color()) return *shape.color();
    if (renderer && shape.role() != ShapeRole::Trigger)
        if (const Material* m = renderer->material()) return m->color();
    return MeshShape::RoleColor(shape.role());
}

void GatherLights(const Engine& engine, FrameSnapshot& frame) {
    const std::vector<Light*> all = engine.FindObjectsOfType<Light>(true);
    // A scene without any light keeps the greybox's default sun, so unlit rooms stay readable;
    // a scene whose lights are all off is dark, as the game means it to be.
    if (all.empty()) return;
    frame.lights.sunIntensity = 0;
    bool haveSun = false;
    for (const Light* l : all) {
        if (!l->isActiveAndEnabled() || l->intensity() <= 0) continue;
        if (l->type() == LightType::Directional) {
            if (haveSun) continue;  // the first directional light is the sun
            haveSun = true;
            frame.lights.sunDirection = math::Normalized(l->transform().forward());
            frame.lights.sunColor = l->color();
            frame.lights.sunIntensity = l->intensity();
        } else {
            frame.lights.points.push_back(
                {l->transform().position(), l->color(), l->range(), l->intensity()});
        }
    }
    // The nearest lights to the eye matter most; the shader takes a few.
    const Vec3 eye = frame.view.position;
    std::stable_sort(frame.lights.points.begin(), frame.lights.points.end(),
                     [&](const PointLightDraw& a, const PointLightDraw& b) {
                         return glm::length(a.position - eye) < glm::length(b.position - eye);
                     });
}

constexpr float kOutlinePixels = 3;

// The debug view draws every enabled trigger collider as a translucent volume of its own size,
// whether or not a shape marks it.
void GatherTriggerVolumes(const GameObject& obj, FrameSnapshot& out) {
    const Transform& t = obj.transform();
    const Color c = MeshShape::RoleColor(ShapeRole::Trigger);
    const glm::mat4 base =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    const Vec3 s = t.lossyScale();
    for (const Collider* col : obj.GetComponents<Collider>()) {
        if (!col->enabled() || !col->isTrigger()) continue;
        ShapeDraw d;
        d.color = c;
        const glm::mat4 at = glm::translate(base, col->center() * s);
        if (const auto* box = dynamic_cast<const BoxCollider*>(col)) {
            d.kind = ShapeKind::Box;
            d.model = glm::scale(at, box->size() * s);
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
            d.kind = ShapeKind::Sphere;
            const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            d.model = glm::scale(at, Vec3(2 * sphere->radius() * k));
        } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(col)) {
            d.kind = ShapeKind::Capsule;
            // The unit capsule stands on Y; lay it along the collider's axis.
            glm::mat4 m = at;
            if (cap->direction() == 0) m = glm::rotate(m, math::kPi / 2, Vec3{0, 0, 1});
            if (cap->direction() == 2) m = glm::rotate(m, math::kPi / 2, Vec3{1, 0, 0});
            const float r = 2 * cap->radius() * std::max(std::abs(s.x), std::abs(s.z));
            d.model = glm::scale(m, Vec3{r, std::max(cap->height() * std::abs(s.y), r) / 2, r});
        } else {
            continue;
        }
        out.shapes.push_back(d);
    }
}

void GatherShapes(const GameObject& obj, const GatherOptions& options, const OutlineHighlight* hl,
                  FrameSnapshot& out) {
    // An inactive object hides its whole subtree.
    if (!obj.activeInHierarchy()) return;
    // A highlight outlines every mesh of its object and of the objects below it.
    if (const OutlineHighlight* own = obj.GetComponent<OutlineHighlight>()) hl = own;
    const Renderer* renderer = obj.GetComponent<Renderer>();
    for (const MeshShape* shape : obj.GetComponents<MeshShape>()) {
        if (!shape->enabled()) continue;
        if (shape->role() == ShapeRole::Trigger && !options.showTriggers) continue;
        // A renderer switched off hides the shape, as it would hide the mesh.
        if (renderer && !renderer->enabled()) continue;
        ShapeDraw d;
        d.kind = shape->kind();
        d.model = ModelMatrix(obj.transform());
        d.color = ShapeColor(*shape, renderer);
        d.emissive = shape->emissive();
        if (hl && hl->isShown()) {
            d.outlineWidth = kOutlinePixels;
            d.outlineColor = hl->outlineColor;
            d.glow = std::clamp(hl->innerGlow, 0.0f, 1.0f);
            d.glowColor = hl->glowColor;
        }
        out.shapes.push_back(d);
    }
    if (options.showTriggers) GatherTriggerVolumes(obj, out);
    for (const Transform* child : obj.transform().children())
        GatherShapes(child->gameObject(), options, hl, out);
}

}  // namespace

static void GatherAmbient(Engine& engine, FrameSnapshot& frame) {
    const RenderSettings* rs = engine.GetModule<RenderSettings>();
    if (!rs) return;  // no scene set an ambient: the greybox's own
    const auto scaled = [&](const Color& c) {
        const float k = std::max(rs->ambientIntensity, 0.0f);
        return Color{c.r * k, c.g * k, c.b * k, 1};
    };
    AmbientLook& a = frame.lights.ambient;
    a.gradient = rs->ambientMode != AmbientMode::Flat;
    a.sky = scaled(rs->ambientLight);
    a.equator = scaled(a.gradient ? rs->ambientEquatorColor : rs->ambientLight);
    a.ground = scaled(a.gradient ? rs->ambientGroundColor : rs->ambientLight);
}

static void GatherView(Engine& engine, FrameSnapshot& frame) {
    Camera* cam = Camera::main(engine);
    if (!cam) return;
    frame.view.position = cam->drawnPosition();
    frame.view.rotation = cam->transform().rotation();
    frame.view.fieldOfView = cam->fieldOfView;
    frame.view.nearClip = cam->drawnNearClip();
    frame.view.farClip = cam->farClipPlane;
    // The look shown on the main camera wins; otherwise any look shown in the world.
    const CameraFilterEffect* look = cam->gameObject().GetComponent<CameraFilterEffect>();
    if (!look || !look->isShown()) {
        look = nullptr;
        for (const CameraFilterEffect* f : engine.FindObjectsOfType<CameraFilterEffect>())
            if (f->isShown()) {
                look = f;
                break;
            }
    }
    if (look && look->intensity > 0) {
        frame.filter = look->look == CameraFilterLook::NightVision ? FilterLook::NightVision
                                                                   : FilterLook::OldTelevision;
        frame.filterIntensity = std::clamp(look->intensity, 0.0f, 1.0f);
    }
}

FrameSnapshot GatherFrame(Engine& engine, const GatherOptions& options) {
    FrameSnapshot frame;
    GatherView(engine, frame);
    engine.ForEachScene([&](Scene& scene) {
        for (const auto& root : scene.roots()) GatherShapes(*root, options, nullptr, frame);
    });
    GatherLights(engine, frame);
    GatherAmbient(engine, frame);
    return frame;
}

}  // namespace gw::desktop
