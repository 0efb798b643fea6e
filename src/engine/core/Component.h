#pragma once
// Base of the game's and the engine's components. The hooks follow a component engine's
// lifecycle exactly (see docs/engine.md): Awake and OnEnable run at once when an object becomes
// active, Start runs once at the beginning of the component's first frame, the per-frame hooks
// run while the component is enabled and its object active in the hierarchy.

#include <memory>
#include <string>
#include <vector>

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
  public:
    Component() = default;
    ~Component() override;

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
    // This one only notes that the class has no use for stays (see hearsTriggerStay), so an
    // override does not call it.
    virtual void OnTriggerStay(Collider& /*other*/) { staysUnheard_ = true; }
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // The application went to the background (true: the window lost its focus or was
    // minimised, the phone went to its home screen) or came back (false). See
    // Engine::SetApplicationPaused.
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Engine components without per-frame work clear this so the frame skips them.
    bool receivesFrameHooks() const { return frameHooks_; }
    // Engine components that take no trigger or contact messages clear this so the physics
    // step's deliveries skip them (a trigger staying on the walls around it reaches nobody).
    bool receivesPhysicsMessages() const { return physicsMessages_; }
    // False once the base OnTriggerStay has run: the physics step then sends this component no
    // more stays, which most classes ignore (enter, exit and contacts still come).
    bool hearsTriggerStay() const { return !staysUnheard_; }

  protected:
    void SetReceivesFrameHooks(bool v) { frameHooks_ = v; }
    void SetReceivesPhysicsMessages(bool v) { physicsMessages_ = v; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class SequenceScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool frameHooks_ = true;
    bool physicsMessages_ = true;
    bool staysUnheard_ = false;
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

}  // namespace gw
