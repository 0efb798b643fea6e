#pragma once
// The engine: one world of scenes advanced frame by frame. The headless runner, the desktop
// game and every test create one and call `Tick(dt)`; nothing else drives the game.
//
// One frame, in order: pending Start calls; the physics steps that are due (FixedUpdate, then
// the physics modules); modules before Update (pointer routing); Update; sequences whose wait
// ended resume; modules after sequences (tweens); LateUpdate; modules after LateUpdate (the
// camera brain); deferred destruction and scene loads; modules at the end of the frame
// (navigation rebuilds). Objects that become active during a frame join at the next one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyStore.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace gw {

// The frame's keyboard, mouse and touch state (engine/input): a module of its own, found by
// `Engine::input()`.
class Input;

// Builds a fresh copy of an object tree (a prefab).
using Prefab = std::function<std::unique_ptr<GameObject>()>;

// When a lookup over the scenes was answered: which engine, at which structure version (see
// Engine::structureVersion). A cache that keeps one never mistakes a later engine, even one
// made at the same address, for the engine it asked.
struct StructureStamp {
    LifeId engine;
    unsigned long long version = 0;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // The input module, made on first use; callers include engine/input/Input.h.
    template <class I = Input>
    I& input() {
        if (I* m = GetModule<I>()) return *m;
        return AddModule<I>();
    }
    SceneManager& scenes() { return *scenes_; }
    const SceneManager& scenes() const { return *scenes_; }
    SequenceScheduler& sequences() { return *sequences_; }
    // The persistent key store (an in-memory one until the application installs its own).
    KeyStore& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<KeyStore> store);
    // The game's one random source; the runner and tests seed it.
    Random& random() { return random_; }

    // Runs one frame of `unscaledDt` seconds of real time.
    void Tick(float unscaledDt);
    bool inFrame() const { return inFrame_; }

    // The platform's lifecycle message, called by the front ends between frames: the
    // application went to the background (true) or came back to the foreground (false). Every
    // enabled component whose object is active in the hierarchy, in the loaded scenes and the
    // persistent one, hears OnApplicationPause at once, in hierarchy order; then every module's
    // ApplicationPaused. Telling the state the application is already in does nothing, so focus
    // loss and minimising together pause once.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    // Modules, one per type.
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *m;
        moduleIndex_[ModuleKey<M>()] = m.get();
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class M>
    M* GetModule() const {
        auto it = moduleIndex_.find(ModuleKey<M>());
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
    }
    // The module of type M, created on first use with `make`.
    template <class M>
    M& ModuleOrCreate() {
        if (M* m = GetModule<M>()) return *m;
        return AddModule<M>(*this);
    }

    // Destruction is deferred to the end of the frame (or of the next one when asked between
    // frames); with a delay, to the end of the first frame at least that much game time later.
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);

    // A fresh copy of a prefab under `parent` (or at the active scene's root), woken at once.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    // Lookups over the active scene and the persistent objects. `Find` and the typed lookups see
    // active objects only; `FindPath` follows names from a root ("Canvas/Panel/Button").
    GameObject* Find(std::string_view name) const;
    GameObject* FindPath(std::string_view path) const;
    template <RegisteredComponent T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachScene([&](Scene& s) {
            if (found) return;
            for (const auto& r : s.roots()) {
                if ((found = r->GetComponentInChildren<T>(includeInactive))) return;
            }
        });
        return found;
    }
    // Every component of class T (or derived from it), in hierarchy order: the active scene's
    // roots, then the persistent ones, each object before its children. The list is remembered
    // per class until the structure version changes, so asking every frame costs a copy.
    template <RegisteredComponent T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const std::vector<void*>* found = RememberedLookup(ComponentTypeOf<T>(), includeInactive);
        if (!found) {
            std::vector<T*> all;
            ForEachScene([&](Scene& s) {
                for (const auto& r : s.roots()) r->GetComponentsInChildren<T>(all, includeInactive);
            });
            found =
                &RememberLookup(ComponentTypeOf<T>(), includeInactive, {all.begin(), all.end()});
        }
        std::vector<T*> out;
        out.reserve(found->size());
        for (void* p : *found) out.push_back(static_cast<T*>(p));
        return out;
    }
    void ForEachScene(const std::function<void(Scene&)>& fn) const;

    // Increases whenever something that lookups over the scenes depend on changes: an object
    // enters or leaves a scene (created, destroyed, moved between scenes), is reparented,
    // renamed or retagged, becomes active or inactive in the hierarchy (or is marked for
    // destruction); a component is added, destroyed or removed; a scene loads or unloads. It
    // stays the same while only positions, values or the enabled flags of components change,
    // so a lookup answered at one version holds for as long as the version stays. Lookups that
    // also read such values (enabled, a field of a component, a distance) must read them anew.
    unsigned long long structureVersion() const { return structureVersion_; }
    StructureStamp structureStamp() const { return {identity_.id(), structureVersion_}; }
    // Whether nothing that lookups depend on changed since `stamp` was taken from this engine.
    bool StructureUnchanged(const StructureStamp& stamp) const {
        return stamp.engine == identity_.id() && stamp.version == structureVersion_;
    }

    // Objects and components alive in the frame (tests, soak checks).
    int liveComponentCount() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Scene;

    void AddLive(Component& c);
    void RemoveLive(Component& c);
    void StructureChanged() { ++structureVersion_; }
    // FindObjectsOfType's remembered lists (void* of T*): null when none is current.
    const std::vector<void*>* RememberedLookup(const ComponentType& type,
                                               bool includeInactive) const;
    const std::vector<void*>& RememberLookup(const ComponentType& type, bool includeInactive,
                                             std::vector<void*> found) const;
    void RunPendingStarts();
    void RunDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyNow(Component& c);
    static void RunOnDestroy(GameObject& obj);

    Time time_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool applicationPaused_ = false;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<KeyStore> prefs_;
    Random random_{1};
    // Calls `fn` on every module by index: a module may create another one (ModuleOrCreate) from
    // its hook, which grows the list; the new one joins the same pass.
    template <class F>
    void ForEachModule(F&& fn) {
        for (size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
    }
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // A module type's key: the address of a constant of its own, so that a lookup hashes a
    // pointer, not the type's name (physics, navigation and input are asked many times a frame).
    template <class M>
    static const void* ModuleKey() noexcept {
        static const char key = 0;
        return &key;
    }
    std::unordered_map<const void*, EngineModule*> moduleIndex_;

    std::vector<Component*> live_;
    std::vector<Component*> pendingLive_;
    bool liveHoles_ = false;

    unsigned long long structureVersion_ = 0;
    Life identity_;
    struct TypeLookupEntry {
        int type;  // the class's id
        bool includeInactive;
        unsigned long long version;
        std::vector<void*> found;
    };
    mutable std::vector<TypeLookupEntry> typeLookups_;

    struct PendingDestroy {
        Ref<GameObject> obj;
        double at;
    };
    std::vector<PendingDestroy> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
};

}  // namespace gw
