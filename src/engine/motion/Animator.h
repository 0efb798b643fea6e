#pragma once
// A state machine of named animation states driven by integer parameters. Every animator has the
// parameter "status"; scenes declare the states, which value of a parameter leads to which
// state, and timed events inside states that they bind to the game's operations (an
// animation's end calling a method).
//
//   auto& anim = door.AddComponent<Animator>();
//   anim.AddState("Closed");                       // the first state is the default
//   anim.AddState("Open", 1.0f);                   // 1 s long, plays once
//   anim.MapStatus(1, "Open");                     // "status" = 1 leads to "Open"
//   anim.MapStatus(2, "Closed");
//   anim.AddStateEvent("Open", 1.0f, [this] { SetFinish(); });
//
// Animators advance after the timed sequences, in game time, while enabled and active; a
// parameter set during a frame takes the machine to its state in that frame's animation step.
// The state and parameters are kept while the object is inactive.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace gw {

class Animator final : public Component {
    GW_COMPONENT(Animator, Component);

  public:
    Animator();

    // A state `length` seconds long (0: no length, events at 0 only); looping states start over
    // at their end, others stay on their last frame or go on to their next state. The first
    // state added is the default and current state. Adding a state twice replaces it.
    void AddState(std::string name, float length = 0.0f, bool loop = false);
    bool HasState(std::string_view name) const;
    // A non-looping state that reaches its end goes on to `next`.
    void SetNextState(std::string_view state, std::string next);

    // Parameters. "status" exists from the start (0).
    void AddParameter(std::string name, int initial = 0);
    bool HasParameter(std::string_view name) const;
    // Unknown parameters are refused (logged).
    void SetInteger(std::string_view name, int value);
    // The value, or 0 (logged) for an unknown parameter.
    int GetInteger(std::string_view name) const;

    // When `parameter` equals `value`, the machine goes to `toState`, from `fromState` only or
    // (empty) from any other state. Transitions are tried in the order they were added.
    void AddTransition(std::string toState, std::string parameter, int value,
                       std::string fromState = {});
    // The usual case: "status" = `value` leads to `state` from anywhere.
    void MapStatus(int value, std::string state) {
        AddTransition(std::move(state), "status", value);
    }

    // Jumps to a state at once, from its beginning (or `atSeconds` into it). Unknown names are
    // refused (logged).
    void Play(std::string_view state, float atSeconds = 0.0f);

    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds spent in the current state (within its current loop).
    float stateTime() const { return time_; }
    // Progress through the current state: 0 at its start, 1 at its end (loops counted whole).
    float normalizedTime() const;

    // Calls `callback` each time `state` has played `timeSeconds` (each loop of a looping state).
    // An event at 0 fires when the state is entered, at its first step.
    void AddStateEvent(std::string_view state, float timeSeconds, std::function<void()> callback);

    // One animation step (the animator system calls it each frame).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Event {
        float time;
        std::function<void()> callback;
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::string next;
        std::vector<Event> events;
    };
    struct Transition {
        std::string to;
        std::string parameter;
        int value;
        std::string from;
    };
    struct Parameter {
        std::string name;
        int value;
    };

    State* FindState(std::string_view name);
    const State* FindState(std::string_view name) const;
    const Parameter* FindParameter(std::string_view name) const;
    void Enter(int index, float at);
    // Takes the first transition that applies, if any.
    void WeighTransitions();
    // Fires the events of the current state in (from, to]; [from, to] on its first step. Stops
    // when a callback changes the state. Returns false if the state changed.
    bool FireEvents(float from, float to, bool first);

    std::vector<State> states_;
    std::vector<Parameter> params_;
    std::vector<Transition> transitions_;
    int current_ = -1;
    unsigned long long entries_ = 0;  // counts state entries, to notice changes made by events
    float time_ = 0;
    bool firstStep_ = true;
    // The transitions were weighed with the parameters, states and current state as they are
    // and none applied: they are weighed again only once one of those changes.
    bool transitionsSettled_ = false;
};

}  // namespace gw
