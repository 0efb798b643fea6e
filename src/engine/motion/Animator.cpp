/*
 * Runs a state machine whose current state is an index into a list of named states. Each Advance
 * first weighs the parameter transitions, then moves time on and fires the events it passes, and
 * finally loops, stops or goes on to the next state. Every change of state passes through Enter,
 * which raises an entry counter; event callbacks may call back into the animator, and that counter
 * is how the running step notices that its state has been left.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/detail/AnimatorSystem.h"

namespace gw {

namespace {
// currentStateName returns a reference, so it needs a lasting object to refer to while there is no
// state.
const std::string kNoState;
}

Animator::Animator() {
    params_.push_back({"status", 0});
}

void Animator::OnEnable() {
    engine().ModuleOrCreate<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // Looks the system up without creating it, since there is nothing to leave if it does not
    // exist.
    if (auto* sys = engine().GetModule<AnimatorSystem>()) sys->Remove(*this);
}

void Animator::OnDestroy() {
    if (auto* sys = engine().GetModule<AnimatorSystem>()) sys->Remove(*this);
}

// For a known name only the length and looping change; its events, its next state and its index
// are kept. A negative or non-finite length becomes 0.
void Animator::AddState(std::string name, float length, bool loop) {
    const float len = std::isfinite(length) ? std::max(0.0f, length) : 0.0f;
    if (State* s = FindState(name)) {
        s->length = len;
        s->loop = loop;
        return;
    }
    states_.push_back(State{std::move(name), len, loop, {}, {}});
    // A transition may have been waiting for a state of this name.
    transitionsSettled_ = false;
    if (current_ < 0) Enter(0, 0.0f);
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

void Animator::SetNextState(std::string_view state, std::string next) {
    State* s = FindState(state);
    if (!s) {
        Log::Warning("animator '{}' has no state '{}'", name(), state);
        return;
    }
    // The name is not looked up until the state ends, so the next state may be added later.
    s->next = std::move(next);
}

void Animator::AddParameter(std::string paramName, int initial) {
    for (Parameter& p : params_)
        if (p.name == paramName) {
            p.value = initial;
            transitionsSettled_ = false;
            return;
        }
    params_.push_back({std::move(paramName), initial});
    transitionsSettled_ = false;
}

bool Animator::HasParameter(std::string_view paramName) const {
    return FindParameter(paramName) != nullptr;
}

void Animator::SetInteger(std::string_view paramName, int value) {
    for (Parameter& p : params_)
        if (p.name == paramName) {
            // Writing the same value again keeps the transitions settled, so setting a parameter
            // every frame costs no new weighing.
            if (p.value != value) transitionsSettled_ = false;
            p.value = value;
            return;
        }
    Log::Warning("animator '{}' has no parameter '{}'", name(), paramName);
}

int Animator::GetInteger(std::string_view paramName) const {
    if (const Parameter* p = FindParameter(paramName)) return p->value;
    Log::Warning("animator '{}' has no parameter '{}'", name(), paramName);
    return 0;
}

void Animator::AddTransition(std::string toState, std::string parameter, int value,
                             std::string fromState) {
    transitions_.push_back({std::move(toState), std::move(parameter), value, std::move(fromState)});
    transitionsSettled_ = false;
}

// Playing the current state restarts it. Transitions are weighed again at the next step, so one
// whose parameter matches can move the machine on from here at once.
void Animator::Play(std::string_view state, float atSeconds) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) {
            Enter(static_cast<int>(i), std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0);
            return;
        }
    Log::Warning("animator '{}' has no state '{}'", name(), state);
}

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const State& s = states_[static_cast<size_t>(current_)];
    return s.length > 0 ? time_ / s.length : 0.0f;
}

void Animator::AddStateEvent(std::string_view state, float timeSeconds,
                             std::function<void()> callback) {
    State* s = FindState(state);
    if (!s) {
        Log::Warning("animator '{}' has no state '{}' for an event", name(), state);
        return;
    }
    if (!callback || !std::isfinite(timeSeconds)) return;
    s->events.push_back({std::max(0.0f, timeSeconds), std::move(callback)});
    // FireEvents runs through the list in order, so it is kept sorted by time; the stable sort
    // leaves events of equal time in the order they were added.
    std::stable_sort(s->events.begin(), s->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

Animator::State* Animator::FindState(std::string_view stateName) {
    for (State& s : states_)
        if (s.name == stateName) return &s;
    return nullptr;
}

const Animator::State* Animator::FindState(std::string_view stateName) const {
    for (const State& s : states_)
        if (s.name == stateName) return &s;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view paramName) const {
    for (const Parameter& p : params_)
        if (p.name == paramName) return &p;
    return nullptr;
}

// Entering the state that is already current counts as an entry too, which comparing the index
// alone would miss.
void Animator::Enter(int index, float at) {
    current_ = index;
    time_ = at;
    firstStep_ = true;
    ++entries_;
    transitionsSettled_ = false;
}

bool Animator::FireEvents(float from, float to, bool first) {
    const unsigned long long entry = entries_;
    const int state = current_;
    // Events are looked up by index each time: a callback may add events or states.
    for (size_t i = 0; i < states_[static_cast<size_t>(state)].events.size(); ++i) {
        const Event& e = states_[static_cast<size_t>(state)].events[i];
        // The start is left out except on a first stretch, so that neighbouring steps do not fire
        // an event twice: one at 0.5 fires in the step from 0.3 to 0.5 and not in the step from
        // 0.5 to 0.7.
        const bool inside = (first ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        const std::function<void()> callback = e.callback;  // may be replaced while it runs
        callback();
        if (entries_ != entry) return false;
    }
    return true;
}

// Takes at most one transition per step. After an entry the transitions stay unsettled, so a chain
// of them advances by one state at each Advance.
void Animator::WeighTransitions() {
    const unsigned long long entriesBefore = entries_;
    for (const Transition& t : transitions_) {
        const Parameter* p = FindParameter(t.parameter);
        if (!p || p->value != t.value) continue;
        if (!t.from.empty() && t.from != currentStateName()) continue;
        // Stopping here, rather than trying the next one, keeps a later match from pulling the
        // machine out of the state that an earlier one asks for.
        if (t.to == currentStateName()) break;  // already there: no restart
        const State* target = FindState(t.to);
        if (!target) {
            Log::Warning("animator '{}' has no state '{}' for a transition", name(), t.to);
            continue;
        }
        Enter(static_cast<int>(target - states_.data()), 0.0f);
        break;
    }
    // Also reached when a matching target does not exist, so its warning is not repeated each
    // frame but only after something has changed.
    if (entries_ == entriesBefore) transitionsSettled_ = true;
}

void Animator::Advance(float dt) {
    if (states_.empty() || current_ < 0) return;
    // Parameter transitions first, so that a status set this frame shows this frame.
    if (!transitionsSettled_) WeighTransitions();
    // Written as a negation so that NaN is caught along with negative values.
    if (!(dt >= 0)) dt = 0;

    // Time runs; events in the stretch covered fire in order. A looping state may wrap more
    // than once in a long frame, but never fires more than a few loops' events per step.
    const State* s = &states_[static_cast<size_t>(current_)];
    const bool first = firstStep_;
    // Cleared before any event fires: a callback that enters a state sets it again, and that must
    // last until the next step.
    firstStep_ = false;
    float from = time_;
    float to = time_ + dt;
    if (s->length <= 0) {
        if (first) FireEvents(0.0f, 0.0f, true);
        time_ = to;
        return;
    }
    // With length 1, time 0.9 and dt 0.3, the first pass fires the events in (0.9, 1.0] and the
    // second those in [0, 0.2], leaving the time at 0.2.
    bool firstStretch = first;
    for (int wraps = 0; wraps < 4; ++wraps) {
        const float end = std::min(to, s->length);
        if (!FireEvents(from, end, firstStretch)) return;
        s = &states_[static_cast<size_t>(current_)];  // events may have added states
        firstStretch = false;
        if (to < s->length) {
            time_ = to;
            return;
        }
        // The time left over is dropped: the next state starts at 0, and its own events wait for
        // the next Advance. A state with no next state, or naming itself, stays at its end, where
        // later steps cover an empty stretch and fire nothing.
        if (!s->loop) {
            time_ = s->length;
            if (!s->next.empty() && s->next != s->name) {
                const State* next = FindState(s->next);
                if (!next) {
                    Log::Warning("animator '{}' has no state '{}' to go on to", name(), s->next);
                    return;
                }
                Enter(static_cast<int>(next - states_.data()), 0.0f);
            }
            return;
        }
        to -= s->length;
        from = 0.0f;
        firstStretch = true;  // the new loop's events at 0 fire too
        time_ = to;
        // The step ended exactly on the loop's end. Events at 0 fire now, and the next step leaves
        // out its start, so they do not fire again.
        if (to <= 0) {
            FireEvents(0.0f, 0.0f, true);
            return;
        }
    }
    // Four stretches have fired and the rest of the time passes without events: length 1 and dt
    // 6.5 from 0 leaves 2.5 here, which becomes 0.5.
    time_ = std::fmod(to, s->length);
}

}  // namespace gw
