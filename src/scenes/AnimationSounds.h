#pragma once
// The sounds of animated objects: each object that makes a fixed sound at a moment of one of its
// animations carries a `ProccessAudio`, and the moment is a timed event of its animator's state
// bound to one of that component's effects. The sound plays on the shared effects source, so it
// obeys the "Sound" setting like every other effect.

#include <string_view>

namespace gw {
class Animator;
}

class ProccessAudio;

namespace animsounds {

using Effect = void (ProccessAudio::*)();

// Plays `effect` each time `state` of `animator` has played `seconds` (each loop of a looping
// state). The animator's object gets a `ProccessAudio` if it has none.
void Bind(gw::Animator& animator, std::string_view state, float seconds, Effect effect);

// The character's walk: a footstep at each foot's fall, two to a walk cycle.
void BindFootsteps(gw::Animator& animator, std::string_view walkState);
// A door's opening, as its open state starts.
void BindDoorOpening(gw::Animator& animator, std::string_view openState);

}  // namespace animsounds
