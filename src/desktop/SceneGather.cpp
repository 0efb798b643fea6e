#include "desktop/SceneGather.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "desktop/BlobShadows.h"
#include "desktop/ModelLibrary.h"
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
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "mechanisms/OpenDoor.h"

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
        if (const auto* box = ComponentCast<BoxCollider>(col)) {
            d.kind = ShapeKind::Box;
            d.model = glm::scale(at, box->size() * s);
        } else if (const auto* sphere = ComponentCast<SphereCollider>(col)) {
            d.kind = ShapeKind::Sphere;
            const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            d.model = glm::scale(at, Vec3(2 * sphere->radius() * k));
        } else if (const auto* cap = ComponentCast<CapsuleCollider>(col)) {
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

void Highlight(const OutlineHighlight* hl, ShapeDraw& d) {
    if (!hl || !hl->isShown()) return;
    d.outlineWidth = kOutlinePixels;
    d.outlineColor = hl->outlineColor;
    d.glow = std::clamp(hl->innerGlow, 0.0f, 1.0f);
    d.glowColor = hl->glowColor;
}

// The object's own colour in a material slot: for the first, the shape's own colour first.
std::optional<Color> OwnColour(const MeshShape& shape, const Renderer* renderer, int slot) {
    if (slot == 0 && shape.color()) return *shape.color();
    if (!renderer) return std::nullopt;
    const std::vector<MaterialRef>& mats = renderer->materials();
    if (slot < 0 || static_cast<std::size_t>(slot) >= mats.size() || !mats[slot])
        return std::nullopt;
    return mats[static_cast<std::size_t>(slot)]->color();
}

// The object drawn as its model's parts: each part's box inside the object's, coloured from the
// palette, the object's own colours or its number's.
void GatherModel(const GameObject& obj, const MeshShape& shape, const Renderer* renderer,
                 const ModelChoice& choice, const OutlineHighlight* hl, FrameSnapshot& out) {
    const Transform& t = obj.transform();
    const glm::mat4 base = ModelMatrix(t) * ModelTurn(*choice.model, t.lossyScale());
    for (const ModelPart& part : choice.model->parts) {
        ShapeDraw d;
        d.color = ResolvePartColour(part.colour, choice.number,
                                    part.colour.source == PartColour::Source::Own
                                        ? OwnColour(shape, renderer, part.colour.slot)
                                        : std::nullopt);
        d.emissive = part.emissive;
        Highlight(hl, d);
        if (!part.digit) {
            d.kind = part.kind;
            d.model = base * part.local;
            out.shapes.push_back(d);
            continue;
        }
        if (!choice.number) continue;  // nothing to show
        d.kind = ShapeKind::Box;
        for (const glm::mat4& segment : DigitSegments(*choice.number)) {
            d.model = base * part.local * segment;
            out.shapes.push_back(d);
        }
    }
}

void GatherShapes(const GameObject& obj, const GatherOptions& options, const OutlineHighlight* hl,
                  bool shadowed, FrameSnapshot& out, std::vector<ShadowCaster>& casters) {
    // An inactive object hides its whole subtree.
    if (!obj.activeInHierarchy()) return;
    const size_t first = out.shapes.size();
    // A highlight outlines every mesh of its object and of the objects below it.
    if (const OutlineHighlight* own = obj.GetComponent<OutlineHighlight>()) hl = own;
    const Renderer* renderer = obj.GetComponent<Renderer>();
    for (const MeshShape* shape : obj.GetComponents<MeshShape>()) {
        if (!shape->enabled()) continue;
        if (shape->role() == ShapeRole::Trigger && !options.showTriggers) continue;
        // A renderer switched off hides the shape, as it would hide the mesh.
        if (renderer && !renderer->enabled()) continue;
        if (options.models && shape->role() != ShapeRole::Trigger) {
            const ModelChoice choice = options.models->Choose(FactsOf(obj, *shape));
            if (choice.model) {
                GatherModel(obj, *shape, renderer, choice, hl, out);
                continue;
            }
        }
        ShapeDraw d;
        d.kind = shape->kind();
        d.role = shape->role();
        d.model = ModelMatrix(obj.transform());
        d.color = ShapeColor(*shape, renderer);
        d.emissive = shape->emissive();
        Highlight(hl, d);
        out.shapes.push_back(d);
    }
    // The topmost object with a character or item shape casts the shadow of its whole subtree.
    const bool casts =
        !shadowed &&
        std::any_of(out.shapes.begin() + static_cast<std::ptrdiff_t>(first), out.shapes.end(),
                    [](const ShapeDraw& d) { return CastsBlobShadow(d.role); });
    const size_t caster = casters.size();
    if (casts) casters.push_back({first, first});
    if (options.showTriggers) GatherTriggerVolumes(obj, out);
    for (const Transform* child : obj.transform().children())
        GatherShapes(child->gameObject(), options, hl, shadowed || casts, out, casters);
    if (casts) casters[caster].last = out.shapes.size();
}

}  // namespace

ObjectFacts FactsOf(const GameObject& obj, const MeshShape& shape) {
    ObjectFacts f;
    f.name = obj.name();
    if (const Transform* parent = obj.transform().parent())
        f.parentName = parent->gameObject().name();
    f.tag = obj.tag();
    f.role = shape.role();
    f.shape = shape.kind();
    if (const Items* items = obj.GetComponent<Items>()) {
        f.item = IdItemName(items->IdItem);
        f.numbers.emplace("Number", items->Number);
        f.numbers.emplace("IdCard", items->IdCard);
        f.numbers.emplace("ManhRua", items->ManhRua);
        f.numbers.emplace("TronVuong", items->TronVuong);
        f.numbers.emplace("card", items->IdCard);
    }
    // A door control takes the card of its own number.
    if (const Btn_OpenDoor* control = obj.GetComponent<Btn_OpenDoor>())
        f.numbers.insert_or_assign("card", control->IdCard);
    // The panel of a card door: the card its reader takes.
    if (const Transform* parent = obj.transform().parent())
        if (const OpenDoor* door = parent->gameObject().GetComponent<OpenDoor>();
            door && door->Card && door->Btn_OpenDoor)
            f.numbers.insert_or_assign("card", door->Btn_OpenDoor->IdCard);
    return f;
}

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
    std::vector<ShadowCaster> casters;
    engine.ForEachScene([&](Scene& scene) {
        for (const auto& root : scene.roots())
            GatherShapes(*root, options, nullptr, false, frame, casters);
    });
    frame.shadows = FindBlobShadows(frame.shapes, casters);
    GatherLights(engine, frame);
    GatherAmbient(engine, frame);
    return frame;
}

}  // namespace gw::desktop
