/*
 * Keeps a tree's ownership, scene pointer, activity and components in step, and runs the
 * components' lifecycle hooks when activity changes. Activity is derived: SetActive, AddChild and
 * Reparent change one of its inputs, then call RefreshActive, which works out the result, runs the
 * hooks and goes on down the tree. Hooks may call back into the same object, so RunActivation and
 * AttachComponent read the flags again after each one. Components of an object outside a scene
 * wait for Awake until it is placed and active.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gw {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components; nothing of this tree may stay in the engine's lists.
    children_.clear();
    if (scene_) {
        for (auto& c : components_) scene_->engine().RemoveLive(*c);
    }
    // The scene (if any) that drops this object has told the engine already.
    componentCache_.clear();
    components_.clear();
    // A component's destructor may have called GetComponent and filled the cache again.
    componentCache_.clear();
}

void GameObject::StructureChanged() const {
    if (scene_) scene_->engine().StructureChanged();
}

// Remembered answers are raw pointers or null, so a removal could leave one dangling and an
// addition could leave a null that is no longer true.
void GameObject::ComponentsChanged() const {
    componentCache_.clear();
    StructureChanged();
}

void GameObject::SetName(std::string n) {
    name_ = std::move(n);
    StructureChanged();
}

void GameObject::SetTag(std::string t) {
    tag_ = std::move(t);
    StructureChanged();
}

Engine& GameObject::engine() const {
    return scene_->engine();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer {} of '{}' is out of range 0..31", layer, name_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Layer 31 gets here, 32 was refused above. The structure version stays put, so a lookup that
    // filters by layer must read the layer anew.
    if (TransformWatch* w = transform_.watch()) w->TransformChanged();
}

bool GameObject::ParentActive() const {
    const Transform* p = transform_.parent();
    if (p) return p->gameObject().activeInHierarchy_;
    // Roots of a scene still being built count as inactive, which holds back Awake for the whole
    // tree.
    return scene_ && !scene_->building();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const bool should = activeSelf_ && scene_ && ParentActive() && !destroyPending_;
    if (should == activeInHierarchy_) {
        // Children may still differ (an object placed under an active parent while building).
        if (should) {
            const std::vector<Transform*> kids = transform_.children();
            for (Transform* k : kids) k->gameObject().RefreshActive();
        }
        return;
    }
    // Set before the hooks, so that a SetActive(false) inside Awake sees a change, runs the
    // deactivation and makes the outer RunActivation stop.
    activeInHierarchy_ = should;
    // Active before or after, so in a scene either way.
    engine().StructureChanged();
    if (should)
        RunActivation();
    else
        RunDeactivation();
    // A copy, because hooks may add or move children while this loop runs.
    const std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) {
        // A hook above may have changed this object's state again; children follow what is now.
        k->gameObject().RefreshActive();
    }
}

void GameObject::RunActivation() {
    Engine& e = engine();
    // By index, since Awake may add components and grow the list. AttachComponent has already
    // woken those, and their flags make this loop pass over them.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (!activeInHierarchy_) return;
        }
        if (c.enabled_ && !c.enableCalled_) {
            c.enableCalled_ = true;
            c.OnEnable();
            if (c.enabled_ && activeInHierarchy_) e.AddLive(c);
        }
    }
}

void GameObject::RunDeactivation() {
    Engine& e = engine();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        c.StopAllSequences();
        e.RemoveLive(c);
        // Only a component that had OnEnable gets OnDisable. awoken_ stays set, so a later
        // activation calls OnEnable without a second Awake.
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            c.OnDisable();
        }
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Before Awake, so that a lookup there finds the new component instead of a remembered null.
    ComponentsChanged();
    if (!activeInHierarchy_) return;
    ref.awoken_ = true;
    ref.Awake();
    // Awake may have switched the object off and on again, in which case RunActivation has already
    // called OnEnable.
    if (activeInHierarchy_ && ref.enabled_ && !ref.enableCalled_) {
        ref.enableCalled_ = true;
        ref.OnEnable();
        if (ref.enabled_ && activeInHierarchy_) engine().AddLive(ref);
    }
}

void GameObject::SetScene(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->SetScene(s);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? &t->gameObject() : nullptr;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    child->SetScene(scene_);
    transform_.AttachChild(&child->transform_);
    children_.push_back(std::move(child));
    StructureChanged();
    // Last, so that the hooks see the child in its final place.
    ref.RefreshActive();
    return ref;
}

GameObject& GameObject::CreateChild(std::string name) {
    return AddChild(Create(std::move(name)));
}

void GameObject::Reparent(GameObject* newParent) {
    Transform* oldParent = transform_.parent();
    std::unique_ptr<GameObject> self;
    if (oldParent) {
        auto& sib = oldParent->gameObject().children_;
        auto it =
            std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == this; });
        if (it == sib.end()) return;
        self = std::move(*it);
        sib.erase(it);
        oldParent->DetachChild(&transform_);
    } else if (scene_) {
        self = scene_->TakeRoot(this);
    }
    // A detached root is owned by whoever created it, so there is no ownership here to move.
    if (!self) {
        Log::Warning("'{}' is not placed in a scene; add it with AddChild instead", name_);
        return;
    }
    if (newParent) {
        SetScene(newParent->scene_);
        newParent->transform_.AttachChild(&transform_);
        newParent->children_.push_back(std::move(self));
    } else {
        Scene* s = scene_;
        s->InsertRoot(std::move(self));
    }
    StructureChanged();
    // A move between two active parents leaves the state as it was and runs no hooks on this
    // object.
    RefreshActive();
}

void GameObject::PurgeComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    // After the erase, as the cache must not outlive the components it points to.
    ComponentsChanged();
}

}  // namespace gw
