#pragma once
// Base of the game's and the engine's components. The hooks follow a component engine's
// lifecycle exactly (see docs/engine.md): Awake and OnEnable run at once when an object becomes
// active, Start runs once at the beginning of the component's first frame, the per-frame hooks
// run while the component is enabled and its object active in the hierarchy.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace gw {

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;
struct Collision;

class Component : public Object {
    friend struct detail::ComponentTypeAccess;
    using GwComponentSelf = Component;
    static constexpr std::string_view GwComponentName() { return "Component"; }

  public:
    Component() = default;
    ~Component() override;

    // The record of this component's class (see ComponentType.h).
    virtual const ComponentType& componentType() const noexcept {
        return ComponentTypeOf<Component>();
    }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene* scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Enabling calls OnEnable at once (if the object is active), disabling OnDisable. Disabling
    // does not stop the component's sequences.
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Starts a sequence owned by this component: it runs at once up to its first wait. Starting a
    // sequence that was stopped where it waited resumes it from there. Starting on an inactive
    // object is refused (logged), as the engine it mirrors does.
    Sequence StartSequence(Sequence seq);
    void StopSequence(const Sequence& seq);
    void StopAllSequences();
    // The sequences this component runs now (tests, debug views).
    int RunningSequenceCount() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // The application went to the background (true: the window lost its focus or was
    // minimised, the phone went to its home screen) or came back (false). See
    // Engine::SetApplicationPaused.
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Whether the class overrides FixedUpdate, Update or LateUpdate: the frame calls only the
    // components whose class does, so one without them costs nothing from frame to frame.
    bool receivesFrameHooks() const { return componentType().frameHooks; }
    // Whether it overrides a trigger or contact message: the physics step's deliveries skip the
    // others (a trigger staying on the walls around it reaches nobody).
    bool receivesPhysicsMessages() const { return componentType().physicsMessages; }
    // Whether it overrides OnTriggerStay: the physics step sends stays only to those, which
    // most classes ignore (enter, exit and contacts still come).
    bool hearsTriggerStay() const { return componentType().triggerStays; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class SequenceScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool destroyPending_ = false;
    int liveSlot_ = -1;         // index in the engine's frame list, -1 when not in it
    bool pendingLive_ = false;  // waiting to join the frame list at the next frame
    std::vector<std::shared_ptr<SequenceState>> sequences_;
};

// The game's scripts derive from this name; it is the same class.
using Behaviour = Component;

// `c` as a T when its class is T or derives from it, else null; read from the class records.
template <RegisteredComponent T>
T* ComponentCast(Component* c) noexcept {
    return c && c->componentType().IsA(ComponentTypeOf<T>()) ? static_cast<T*>(c) : nullptr;
}
template <RegisteredComponent T>
const T* ComponentCast(const Component* c) noexcept {
    return c && c->componentType().IsA(ComponentTypeOf<T>()) ? static_cast<const T*>(c) : nullptr;
}

}  // namespace gw
