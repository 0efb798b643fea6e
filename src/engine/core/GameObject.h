#pragma once
// A named object of a scene: a transform, a tag, a layer, an active flag and its components.
// Objects own their children and their components; a scene owns its root objects.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace gw {

class Engine;
class Scene;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A detached object (a prefab's copy before it is placed, or a test fixture's object).
    static std::unique_ptr<GameObject> Create(std::string name) {
        return std::make_unique<GameObject>(std::move(name));
    }

    const std::string& name() const { return name_; }
    void SetName(std::string n);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake/OnEnable of the subtree's components at once; deactivation runs
    // OnDisable and stops every sequence of the subtree's components.
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    // The engine of the scene this object is in; only valid while it is in one.
    Engine& engine() const;
    bool inScene() const { return scene_ != nullptr; }

    // Components.
    template <RegisteredComponent T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    // The first live component of class T (or derived from it). The answers are remembered per
    // class until the object's components change, so a lookup made every frame costs a short
    // scan instead of a walk over every component's class.
    template <RegisteredComponent T>
    T* GetComponent() const {
        const ComponentType& want = ComponentTypeOf<T>();
        for (const auto& [k, found] : componentCache_)
            if (k == want.id) return static_cast<T*>(found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (!c->destroyed_ && c->componentType().IsA(want)) {
                found = static_cast<T*>(c.get());
                break;
            }
        componentCache_.emplace_back(want.id, const_cast<void*>(static_cast<const void*>(found)));
        return found;
    }
    // Forgets the remembered lookups and moves the engine's structure version on: every change
    // to the components (added, destroyed, purged) calls it.
    void ComponentsChanged() const;
    template <RegisteredComponent T>
    std::vector<T*> GetComponents() const {
        const ComponentType& want = ComponentTypeOf<T>();
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_ && c->componentType().IsA(want))
                out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // This object first, then its descendants depth first.
    template <RegisteredComponent T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends this object's components of class T, then its descendants' depth first. An object
    // whose remembered GetComponent answer says it has none is skipped without a cast.
    template <RegisteredComponent T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if ((includeInactive || activeInHierarchy_) && GetComponent<T>()) {
            const ComponentType& want = ComponentTypeOf<T>();
            for (const auto& c : components_)
                if (!c->destroyed_ && c->componentType().IsA(want))
                    out.push_back(static_cast<T*>(c.get()));
        }
        for (Transform* ch : transform_.children())
            ch->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <RegisteredComponent T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <RegisteredComponent T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Children by name or relative path ("Child/Grandchild").
    GameObject* FindChild(std::string_view path) const;
    // Adds a detached object as the last child; returns it.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // Convenience: a new empty child.
    GameObject& CreateChild(std::string name);

    bool destroyPending() const { return destroyPending_; }

  private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
    void RefreshActive();
    void SetScene(Scene* s);
    // Moves ownership under `newParent` (null: the scene's roots), keeping local values.
    void Reparent(GameObject* newParent);
    bool ParentActive() const;
    void RunActivation();
    void RunDeactivation();
    // Removes destroyed components (end of frame).
    void PurgeComponents();
    // Moves the engine's structure version on (objects outside a scene have no engine to tell).
    void StructureChanged() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's remembered answers: the class asked for and the component found (or null).
    mutable std::vector<std::pair<int, void*>> componentCache_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace gw
