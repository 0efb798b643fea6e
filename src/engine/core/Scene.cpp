/*
 * Owns the root objects of a scene, and through them the trees below, and controls how they are
 * added, searched and torn down. A new object goes either to its parent or through `InsertRoot`,
 * while `Build` runs a whole builder first and then refreshes the roots in order. Each change to
 * the root list is reported to the engine with `StructureChanged`. Loops that call out to other
 * code mostly walk a copy of the list, since that code may change it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gw {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// The engine must outlive the scene, as the teardown calls back into it.
Scene::~Scene() {
    DestroyAll();
}

GameObject& Scene::Add(std::unique_ptr<GameObject> obj, Transform* parent) {
    if (parent) return parent->gameObject().AddChild(std::move(obj));
    // Taken before the move, which leaves `obj` null.
    GameObject& ref = *obj;
    InsertRoot(std::move(obj));
    ref.RefreshActive();
    return ref;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    return Add(GameObject::Create(std::move(name)), parent);
}

void Scene::InsertRoot(std::unique_ptr<GameObject> obj) {
    obj->SetScene(this);
    roots_.push_back(std::move(obj));
    engine_.StructureChanged();
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* obj) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    // Ownership has to leave the vector before the erase, or the erase would destroy the object.
    // The caller now decides how long it lives.
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    engine_.StructureChanged();
    return out;
}

namespace {
// Depth first, parent before children. An inactive match is passed over in an active-only search,
// but its children are still searched.
GameObject* FindIn(GameObject& o, std::string_view name, bool activeOnly) {
    if (o.name() == name && (!activeOnly || o.activeInHierarchy())) return &o;
    for (Transform* c : o.transform().children())
        if (GameObject* f = FindIn(c->gameObject(), name, activeOnly)) return f;
    return nullptr;
}
void ForEachIn(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    // Copied after `fn(o)`, so children that call added are visited, and later changes to the list
    // cannot break the loop. The callback must not free an object still waiting in the copy.
    const std::vector<Transform*> kids = o.transform().children();
    for (Transform* c : kids) ForEachIn(c->gameObject(), fn);
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
    // Two passes let an active match anywhere win over an inactive one that comes earlier.
    for (bool activeOnly : {true, false})
        for (const auto& r : roots_)
            if (GameObject* f = FindIn(*r, name, activeOnly)) return f;
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (bool activeOnly : {true, false})
        for (const auto& r : roots_) {
            if (r->name() != first || (activeOnly && !r->activeInHierarchy())) continue;
            if (slash == std::string_view::npos) return r.get();
            // For "A/B/C" the root must be named A and is asked for "B/C". If it has no such
            // child, the search goes on to other roots of the same name.
            if (GameObject* f = r->FindChild(path.substr(slash + 1))) return f;
        }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Roots added by the callback are not visited in this walk.
    std::vector<GameObject*> roots;
    for (const auto& r : roots_) roots.push_back(r.get());
    for (GameObject* r : roots) ForEachIn(*r, fn);
}

void Scene::Build(const std::function<void(Scene&)>& builder) {
    building_ = true;
    if (builder) builder(*this);
    building_ = false;
    // Everything exists now; wake it in hierarchy order.
    std::vector<GameObject*> roots;
    for (const auto& r : roots_) roots.push_back(r.get());
    for (GameObject* r : roots) r->RefreshActive();
}

void Scene::DestroyAll() {
    // Modules hear of the unload while every object is still in place.
    engine_.ForEachModule([this](EngineModule& m) { m.SceneUnloading(*this); });
    // Everything is switched off first (OnDisable, sequences stopped), then told it goes.
    for (auto& r : roots_) {
        r->destroyPending_ = true;
        engine_.StructureChanged();
        r->RefreshActive();
    }
    // A separate pass, so no root has been freed when any of these handlers runs.
    for (auto& r : roots_) Engine::RunOnDestroy(*r);
    // Destroying an object may queue others; free from the last root back.
    while (!roots_.empty()) {
        // The root leaves the list before it is freed, so code run by its destructor cannot find
        // it there. Checking `empty()` each round also picks up roots added meanwhile.
        std::unique_ptr<GameObject> last = std::move(roots_.back());
        roots_.pop_back();
        engine_.StructureChanged();
        last.reset();
    }
}

}  // namespace gw
