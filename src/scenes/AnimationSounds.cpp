#include "scenes/AnimationSounds.h"

#include "audio/ProccessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motion/Animator.h"

namespace animsounds {

namespace {
// The walk cycle is one second long (the character's rig); each foot falls halfway through its
// half of the stride.
constexpr float kLeftFootFall = 0.25f;
constexpr float kRightFootFall = 0.75f;
}  // namespace

void Bind(gw::Animator& animator, std::string_view state, float seconds, Effect effect) {
    if (!effect) return;
    if (!animator.HasState(state)) {
        gw::Log::Warning("animator '{}' has no state '{}' for a sound", animator.name(), state);
        return;
    }
    gw::GameObject& obj = animator.gameObject();
    ProccessAudio* audio = obj.GetComponent<ProccessAudio>();
    if (!audio) audio = &obj.AddComponent<ProccessAudio>();
    // The component may be destroyed before the animator (a scene unloading).
    const gw::Ref<ProccessAudio> ref(audio);
    animator.AddStateEvent(state, seconds, [ref, effect] {
        if (ProccessAudio* a = ref.get()) (a->*effect)();
    });
}

void BindFootsteps(gw::Animator& animator, std::string_view walkState) {
    Bind(animator, walkState, kLeftFootFall, &ProccessAudio::PlayerMove);
    Bind(animator, walkState, kRightFootFall, &ProccessAudio::PlayerMove);
}

void BindDoorOpening(gw::Animator& animator, std::string_view openState) {
    Bind(animator, openState, 0.0f, &ProccessAudio::OpenDoor);
}

}  // namespace animsounds
