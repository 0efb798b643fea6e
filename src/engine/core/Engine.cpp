/*
 * Drives the frame and carries out the starting and destroying of components and objects. AddLive
 * only queues a component; RunPendingStarts later calls its Start and gives it a slot in the live
 * list, which Tick walks for the fixed, normal and late updates. RemoveLive empties the slot at
 * once, and Tick closes the gaps after the frame's destructions. Destroy likewise only queues, and
 * RunDestroys does the work once the update hooks have run. Results of type lookups are kept until
 * the structure version changes.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyStore.h"

namespace gw {

Engine::Engine()
    : sequences_(
          std::make_unique<SequenceScheduler>(time_.time, time_.unscaledTime, time_.frameCount)),
      scenes_(std::make_unique<SceneManager>(*this)),
      prefs_(std::make_unique<MemoryKeyStore>()) {}

void Engine::SetPrefs(std::unique_ptr<KeyStore> store) {
    // A null store is ignored, so the one in use stays in place.
    if (store) prefs_ = std::move(store);
}

Engine::~Engine() {
    // Scenes go before the modules and the scheduler their components talk to.
    scenes_.reset();
    modules_.clear();
}

void Engine::AddLive(Component& c) {
    // Already in the list or waiting for it: a second entry would run its hooks twice a frame.
    if (c.liveSlot_ >= 0 || c.pendingLive_) return;
    c.pendingLive_ = true;
    pendingLive_.push_back(&c);
}

void Engine::RemoveLive(Component& c) {
    if (c.liveSlot_ >= 0) {
        GW_ASSERT(static_cast<size_t>(c.liveSlot_) < live_.size() &&
                      live_[static_cast<size_t>(c.liveSlot_)] == &c,
                  "a component's live slot holds another component");
        // Emptied rather than erased, because Tick may be walking the list: erasing would shift
        // the later components and make their slot numbers wrong.
        live_[static_cast<size_t>(c.liveSlot_)] = nullptr;
        c.liveSlot_ = -1;
        liveHoles_ = true;
    }
    if (c.pendingLive_) {
        c.pendingLive_ = false;
        std::replace(pendingLive_.begin(), pendingLive_.end(), &c,
                     static_cast<Component*>(nullptr));
    }
}

void Engine::RunPendingStarts() {
    // Taken out first, so components queued by a Start hook go into a fresh list and wait for the
    // next call.
    std::vector<Component*> batch = std::move(pendingLive_);
    pendingLive_.clear();
    for (Component* c : batch) {
        if (!c) continue;
        c->pendingLive_ = false;
        if (!c->isActiveAndEnabled()) continue;
        // The flag outlasts disabling: a component enabled again comes through the queue but gets
        // no second Start.
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            // Start may have switched the component off; it then takes no slot here.
            if (!c->isActiveAndEnabled() || c->liveSlot_ >= 0) continue;
        }
        if (!c->receivesFrameHooks()) continue;
        GW_ASSERT(c->liveSlot_ < 0, "a component joins the frame twice");
        c->liveSlot_ = static_cast<int>(live_.size());
        live_.push_back(c);
    }
}

int Engine::liveComponentCount() const {
    // Counted one by one, since the list can hold empty slots until the end of the frame.
    return static_cast<int>(
        std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

void Engine::Tick(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    GW_ASSERT(!inFrame_, "a frame ticked from inside a frame");
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDt;
    // Game time follows timeScale, while unscaled time runs on even at a scale of 0.
    time_.deltaTime = unscaledDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDt;
    ForEachModule([&](EngineModule& m) { m.FrameBegin(unscaledDt); });

    // Before any update loop, so Start precedes a component's first FixedUpdate or Update.
    RunPendingStarts();

    // Physics steps due in this frame's game time.
    fixedAccumulator_ += std::min<double>(time_.deltaTime, Time::kMaximumDeltaTime);
    const double step = time_.fixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    // Time left over carries to the next frame: with a step of 0.02, an empty accumulator and 0.05
    // added, two steps run and 0.01 stays. The 1e-9 keeps rounding from putting off a step that is
    // due.
    while (time_.timeScale > 0 && fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // During a step, hooks that read deltaTime get the step's length; the frame's own value is
        // put back afterwards, before Update needs it.
        time_.deltaTime = time_.fixedDeltaTime;
        // Each slot is read afresh by index, so a component removed by an earlier hook in the same
        // pass is found null and passed over.
        for (size_t i = 0; i < live_.size(); ++i)
            if (Component* c = live_[i]) c->FixedUpdate();
        ForEachModule([&](EngineModule& m) { m.FixedStep(time_.fixedDeltaTime); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    ForEachModule([&](EngineModule& m) { m.BeforeUpdate(time_.deltaTime); });
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->Update();
    // Between the two passes, so LateUpdate sees what the sequences did this frame.
    sequences_->Tick();
    ForEachModule([&](EngineModule& m) { m.AfterSequences(time_.deltaTime); });
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->LateUpdate();
    ForEachModule([&](EngineModule& m) { m.AfterLateUpdate(time_.deltaTime); });

    RunDestroys();
    if (liveHoles_) {
        // Done here because no pass over the list is running. [A, null, C] becomes [A, C] and C's
        // slot goes from 2 to 1; with the old number, RemoveLive would look in the wrong place.
        std::erase(live_, nullptr);
        for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = static_cast<int>(i);
        liveHoles_ = false;
    }
    scenes_->EndOfFrame();
    ForEachModule([](EngineModule& m) { m.EndOfFrame(); });
    ForEachModule([](EngineModule& m) { m.FrameEnd(); });
    inFrame_ = false;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    // Set before the hooks, so a hook that passes the same value again returns at once.
    applicationPaused_ = paused;
    // Held by reference: a hook may deactivate or destroy what comes after it in the list.
    std::vector<Ref<Component>> hearers;
    for (Component* c : FindObjectsOfType<Component>()) hearers.emplace_back(c);
    for (const Ref<Component>& ref : hearers) {
        Component* c = ref.get();
        if (c && !c->destroyed_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
    ForEachModule([paused](EngineModule& m) { m.ApplicationPaused(paused); });
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    // Due in game time: a delay of 2 asked for at 10 falls due at 12, and not while timeScale is
    // 0. A negative delay counts as none.
    destroyObjects_.push_back({Ref<GameObject>(obj), time_.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* c) {
    if (!c) return;
    destroyComponents_.emplace_back(c);
}

void Engine::RunOnDestroy(GameObject& obj) {
    for (auto& c : obj.components_) {
        if (c->destroyed_) continue;
        // Marked before the hook, so a path that leads back here does not call OnDestroy twice.
        c->destroyed_ = true;
        obj.ComponentsChanged();
        c->StopAllSequences();
        // A component that did not wake gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
    }
    // A copy, since a child's hook may change the list being walked. The parent's components hear
    // before the children's.
    const std::vector<Transform*> kids = obj.transform().children();
    for (Transform* k : kids) RunOnDestroy(k->gameObject());
}

void Engine::DestroyNow(GameObject& obj) {
    obj.destroyPending_ = true;
    obj.StructureChanged();
    obj.RefreshActive();
    RunOnDestroy(obj);
    if (Transform* p = obj.transform().parent()) {
        GameObject& parent = p->gameObject();
        p->DetachChild(&obj.transform());
        auto& sib = parent.children_;
        auto it =
            std::find_if(sib.begin(), sib.end(), [&](const auto& u) { return u.get() == &obj; });
        if (it != sib.end()) {
            // Ownership leaves the list before the object dies, so its destructor does not run in
            // the middle of the erase. The object is gone when this block ends, and obj must not
            // be used after it.
            std::unique_ptr<GameObject> gone = std::move(*it);
            sib.erase(it);
            parent.StructureChanged();
        }
    } else if (Scene* s = obj.scene()) {
        std::unique_ptr<GameObject> gone = s->TakeRoot(&obj);
    }
}

void Engine::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    // Out of the frame first; then come OnDisable, the destroyed mark and OnDestroy, in that
    // order.
    RemoveLive(c);
    c.StopAllSequences();
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    c.destroyed_ = true;
    c.gameObject().ComponentsChanged();
    if (c.awoken_) c.OnDestroy();
    // Kept last: nothing may touch c after its owner purges it.
    c.gameObject().PurgeComponents();
}

void Engine::RunDestroys() {
    // Destroying may queue more destruction (OnDestroy hooks); those wait for the next frame.
    std::vector<Ref<Component>> comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
        if (Component* c = r.get()) DestroyNow(*c);

    std::vector<PendingDestroy> objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& p : objs) {
        GameObject* o = p.obj.get();
        // Already gone, for instance together with a parent destroyed earlier in this loop.
        if (!o) continue;
        if (p.at > time_.time + 1e-9) {
            // Not due yet, so it goes back in the queue for a later frame.
            destroyObjects_.push_back(std::move(p));
            continue;
        }
        DestroyNow(*o);
    }
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Warning("Instantiate called without a prefab");
        return nullptr;
    }
    std::unique_ptr<GameObject> obj = prefab();
    if (!obj) return nullptr;
    // A parent decides the scene; if it has none, the active scene is not used instead.
    Scene* s = parent ? parent->gameObject().scene() : scenes_->activeScene();
    if (!s) {
        Log::Warning("Instantiate of '{}' with no scene loaded", obj->name());
        return nullptr;
    }
    return &s->Add(std::move(obj), parent);
}

GameObject* Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    if (!prefab) return nullptr;
    // Placed before it wakes, so its Awake sees where it stands.
    std::unique_ptr<GameObject> obj = prefab();
    if (!obj) return nullptr;
    obj->transform().SetPositionAndRotation(position, rotation);
    Scene* s = parent ? parent->gameObject().scene() : scenes_->activeScene();
    if (!s) return nullptr;
    if (parent) {
        GameObject& g = s->Add(std::move(obj), parent);
        // Placed again now that it has a parent, so the requested placement is applied with the
        // parent in effect.
        g.transform().SetPositionAndRotation(position, rotation);
        return &g;
    }
    return &s->Add(std::move(obj));
}

const std::vector<void*>* Engine::RememberedLookup(const ComponentType& type,
                                                   bool includeInactive) const {
    for (const TypeLookupEntry& e : typeLookups_)
        if (e.type == type.id && e.includeInactive == includeInactive)
            return e.version == structureVersion_ ? &e.found : nullptr;
    return nullptr;
}

const std::vector<void*>& Engine::RememberLookup(const ComponentType& type, bool includeInactive,
                                                 std::vector<void*> found) const {
    for (TypeLookupEntry& e : typeLookups_)
        if (e.type == type.id && e.includeInactive == includeInactive) {
            // Refilled in place, so a type has at most one entry for each value of
            // includeInactive. References returned earlier for this entry then show the new
            // result.
            e.version = structureVersion_;
            e.found = std::move(found);
            return e.found;
        }
    typeLookups_.push_back({type.id, includeInactive, structureVersion_, std::move(found)});
    return typeLookups_.back().found;
}

void Engine::ForEachScene(const std::function<void(Scene&)>& fn) const {
    // The active scene comes first, so its objects win over persistent ones. fn cannot stop the
    // walk, which is why Find and FindPath test what they have already found.
    if (Scene* a = scenes_->activeScene()) fn(*a);
    fn(scenes_->persistentScene());
}

GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachScene([&](Scene& s) {
        if (found) return;
        GameObject* f = s.Find(name);
        if (f && f->activeInHierarchy()) found = f;
    });
    return found;
}

GameObject* Engine::FindPath(std::string_view path) const {
    GameObject* found = nullptr;
    ForEachScene([&](Scene& s) {
        // Takes what the scene returns with no check of its active state here, unlike Find.
        if (!found) found = s.FindPath(path);
    });
    return found;
}

}  // namespace gw
