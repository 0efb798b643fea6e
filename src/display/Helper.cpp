/*
 * Implements the display helpers on top of the engine's objects. The Show and Hide overloads
 * reduce their argument to a game object or null and meet in SetActive, which logs a missing one.
 * Both sizing calls ask SpriteAspect first and leave the image alone when it has no answer.
 */
#include "display/Helper.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

void SetActive(gw::GameObject* go, bool active, const char* what) {
    if (!go) {
        gw::Log::Warning("Helper.{}: no object", what);
        return;
    }
    go->SetActive(active);
}

// The sprite's height over its width, or none (nothing to size by).
std::optional<float> SpriteAspect(const gw::Image* img, const char* what) {
    if (!img) {
        gw::Log::Warning("Helper.{}: no image", what);
        return std::nullopt;
    }
    // An image without a sprite is an ordinary case and passes without a log line.
    if (!img->hasSprite()) return std::nullopt;
    const gw::Vec2 size = img->spriteSize();
    // Negated comparisons also catch NaN. Both sides must be positive, since the width divides
    // here and the result divides in SetSizeFollowHeight.
    if (!(size.x > 0) || !(size.y > 0)) {
        gw::Log::Warning("Helper.{}: the sprite '{}' has no size", what, img->spriteName());
        return std::nullopt;
    }
    return size.y / size.x;
}

}  // namespace

// The list is appended to, not cleared, so a reused one keeps its earlier entries.
void Helper::FindAllChild(gw::Transform* t, std::vector<gw::GameObject*>& list) {
    if (!t) return;
    list.push_back(&t->gameObject());
    for (gw::Transform* child : t->children()) FindAllChild(child, list);
}

void Helper::SetSizeFollowWidth(gw::Image* img, float maxWidth) {
    const auto aspect = SpriteAspect(img, "SetSizeFollowWidth");
    if (!aspect) return;
    // A 200 by 100 sprite has aspect 0.5, so a maxWidth of 300 gives 300 by 150.
    gw::RectTransform::Ensure(img->gameObject()).SetSize({maxWidth, maxWidth * *aspect});
}

void Helper::SetSizeFollowHeight(gw::Image* img, float maxHeight) {
    const auto aspect = SpriteAspect(img, "SetSizeFollowHeight");
    if (!aspect) return;
    gw::RectTransform::Ensure(img->gameObject()).SetSize({maxHeight / *aspect, maxHeight});
}

void Helper::Hide(gw::Component* m) {
    SetActive(m ? &m->gameObject() : nullptr, false, "Hide");
}
void Helper::Hide(gw::GameObject* m) {
    SetActive(m, false, "Hide");
}
void Helper::Hide(gw::Transform* m) {
    SetActive(m ? &m->gameObject() : nullptr, false, "Hide");
}
void Helper::Show(gw::Component* m) {
    SetActive(m ? &m->gameObject() : nullptr, true, "Show");
}
void Helper::Show(gw::GameObject* m) {
    SetActive(m, true, "Show");
}
void Helper::Show(gw::Transform* m) {
    SetActive(m ? &m->gameObject() : nullptr, true, "Show");
}

float Helper::Angle(gw::Vec2 dir) {
    return std::atan2(dir.y, dir.x) * kRad2Deg;
}

float Helper::Angle(const gw::Transform* t1, const gw::Transform* t2) {
    if (!t1 || !t2) {
        gw::Log::Warning("Helper.Angle: a transform is missing");
        return 0;
    }
    const gw::Vec3 d = t1->position() - t2->position();
    const float length = glm::length(d);
    // Objects that nearly coincide give a zero vector, whose atan2 is 0. With t1 two units
    // straight above t2, the unit vector is (0, 1) and the angle 90.
    const gw::Vec3 unit = length > 1e-5f ? d / length : gw::Vec3{0, 0, 0};
    return Angle(gw::Vec2{unit.x, unit.y});
}
