#pragma once
// A grabber (the claw machine's): whatever falling item touches it is held for a while, then let
// go to fall again. One thing at a time, with a second's rest after each release.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class Rigidbody;
class Transform;
}  // namespace gw

class ProccessHandler : public gw::Behaviour {
    GW_COMPONENT(ProccessHandler, gw::Behaviour);

  public:
    static constexpr int kGrab = 1;
    static constexpr int kRelease = 2;
    static constexpr float kRacHold = 3.0f;

    // Holds the caught object.
    gw::Transform* Childrent = nullptr;
    // The hold time of an item is drawn between these.
    float timeMin = 1.0f;
    float timeMax = 2.0f;
    // Holding something (or resting after a release).
    bool Check = false;
    // State 1 grab, 2 release.
    gw::Animator* aniHandler = nullptr;

    void OnCollisionEnter(const gw::Collision& collision) override;

    void SetAni(int status);
    // Holds `held` for `seconds`, lets it fall, rests 1 s.
    gw::Sequence Hold(gw::Transform* held, float seconds);

  private:
    // The parent the held object had before it was caught.
    gw::Ref<gw::GameObject> heldHome_;
};
