#pragma once
// Small static utilities of the display code: walking a hierarchy, sizing an image to its
// sprite's proportions, showing and hiding, angles of 2D directions, typed component lookups and
// copying lists of cloneable things. Every operation takes what it works on explicitly; null
// arguments are logged and skipped.

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace gw {
class Image;
}  // namespace gw

class Helper {
  public:
    Helper() = delete;

    // Degrees per radian, as the angle helpers use it.
    static constexpr float kRad2Deg = 57.29578f;

    // Appends `t`'s object and then, depth first, every descendant's, parent before children
    // and children in order.
    static void FindAllChild(gw::Transform* t, std::vector<gw::GameObject*>& list);

    // Sizes the image to `maxWidth` wide (or `maxHeight` high) with its sprite's proportions.
    // Without a sprite, or with one of no size, nothing changes.
    static void SetSizeFollowWidth(gw::Image* img, float maxWidth);
    static void SetSizeFollowHeight(gw::Image* img, float maxHeight);

    // Deactivate or activate the object.
    static void Hide(gw::Component* m);
    static void Hide(gw::GameObject* m);
    static void Hide(gw::Transform* m);
    static void Show(gw::Component* m);
    static void Show(gw::GameObject* m);
    static void Show(gw::Transform* m);

    // atan2(dir.y, dir.x) in degrees.
    static float Angle(gw::Vec2 dir);
    // The angle of the direction from `t2` to `t1` (x and y of the world positions); 0 when the
    // two are no more than 1e-5 apart.
    static float Angle(const gw::Transform* t1, const gw::Transform* t2);

    // The T on the same object, or null.
    template <class T>
    static T* Cast(gw::GameObject* m) {
        return m ? m->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Cast(gw::Component* m) {
        return m ? m->gameObject().GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Cast(gw::Transform* m) {
        return m ? m->gameObject().GetComponent<T>() : nullptr;
    }

    // A new list with a copy of each element, in order.
    template <class T>
    requires std::is_copy_constructible_v<T>
    static std::vector<T> Clone(const std::vector<T>& listToClone) {
        return std::vector<T>(listToClone.begin(), listToClone.end());
    }
    // For polymorphic elements that clone themselves (`Clone()` returning a unique_ptr to a base):
    // each clone must be a T. When one is not, or an element is null, the error is logged and
    // nothing is returned.
    template <class T, class Base>
    requires requires(const Base& b) {
        { b.Clone() } -> std::convertible_to<std::unique_ptr<Base>>;
    }
    static std::optional<std::vector<std::unique_ptr<T>>> Clone(
        const std::vector<std::unique_ptr<Base>>& listToClone) {
        std::vector<std::unique_ptr<T>> out;
        out.reserve(listToClone.size());
        for (const auto& element : listToClone) {
            if (!element) {
                gw::Log::Error("Helper.Clone: element {} is null", out.size());
                return std::nullopt;
            }
            std::unique_ptr<Base> copy = element->Clone();
            T* typed = dynamic_cast<T*>(copy.get());
            if (!typed) {
                gw::Log::Error("Helper.Clone: the clone of element {} is not of the list's type",
                               out.size());
                return std::nullopt;
            }
            copy.release();
            out.push_back(std::unique_ptr<T>(typed));
        }
        return out;
    }
};
