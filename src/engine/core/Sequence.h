#pragma once
// Timed sequences: the game's behaviour told as steps separated by waits, written as C++20
// coroutines returning `Sequence`.
//
//   Sequence Door::Open() {
//       anim->SetInteger("status", 1);
//       co_await WaitForSeconds(0.5f);          // game time: frozen at time scale 0
//       co_await WaitForSecondsRealtime(1.0f);  // real time
//       co_await NextFrame();
//       co_await Other();                      // runs another routine and waits for its end
//   }
//
// A `Sequence` is a shared handle on the coroutine. Creating one does not run it: a component's
// `StartSequence` does, at once, up to its first wait. Stopping leaves it suspended where it
// waits; starting the same handle again continues it from there. The frame of a coroutine is
// freed when the last handle goes and the scheduler no longer runs it.

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace gw {

class Component;
class SequenceScheduler;

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Sequence };

// The life of a routine's first argument when it is an engine object (the object of a member
// routine), else none.
template <class T>
LifeId LifeOf(const T& x) {
    if constexpr (std::is_base_of_v<Object, T>)
        return x.lifeId();
    else
        return {};
}

struct SequenceState : std::enable_shared_from_this<SequenceState> {
    std::coroutine_handle<> handle;
    SequenceScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    LifeId ownerLife;
    // The object whose member routine this is (`Sequence Door::Open()` on a door), if any: the
    // routine reads it, so it ends with it even when another component runs it.
    LifeId routineOf;

    WaitKind wait = WaitKind::None;
    double resumeAt = 0;               // clock value at which a timed wait ends
    unsigned long long waitFrame = 0;  // frame in which the wait began
    std::function<bool()> until;
    std::shared_ptr<SequenceState> awaited;
    std::vector<std::weak_ptr<SequenceState>> waiters;

    bool scheduled = false;        // started and not stopped
    bool listed = false;           // in the scheduler's list
    unsigned long long order = 0;  // place in that list: sequences resume in this order
    unsigned waitCount = 0;        // moves on with each wait, so a queued old wait is told apart
    bool running = false;          // inside resume()
    bool done = false;

    SequenceState() = default;
    SequenceState(const SequenceState&) = delete;
    SequenceState& operator=(const SequenceState&) = delete;
    ~SequenceState() {
        if (handle) handle.destroy();
    }
};

class Sequence {
  public:
    struct promise_type {
        // The state owns the frame; the frame only points back at its state.
        SequenceState* state = nullptr;
        LifeId routineOf;

        promise_type() = default;
        // A member routine of an engine object: its first argument is the object itself. (Chosen
        // for every routine with arguments; only an engine object as the first one counts. Kept
        // non-explicit with the work in the initialiser: GCC 12 passes over it otherwise.)
        template <class Self, class... Args>
        promise_type(Self& self, Args&... /*args*/) : routineOf(LifeOf(self)) {}

        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}

    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }
    // Running: started and neither finished nor stopped.
    bool running() const { return state_ && state_->scheduled && !state_->done; }
    const std::shared_ptr<SequenceState>& state() const { return state_; }
    bool operator==(const Sequence& o) const { return state_ == o.state_; }

    // `co_await seq` inside another sequence: starts `seq` (owned by the same component) unless it
    // runs already, and resumes when it ends.
    struct Awaiter {
        std::shared_ptr<SequenceState> child;
        bool await_ready() const noexcept { return !child || child->done; }
        bool await_suspend(std::coroutine_handle<promise_type> h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

  private:
    std::shared_ptr<SequenceState> state_;
};

// Waits. Each is used as `co_await X(...)` inside a Sequence.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes at the first frame (after this one) at which the predicate holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};

// Runs the sequences of every component each frame. Owned by the engine. Sequences resume in the
// order they were first started (a stopped one that was dropped from the list joins its end when
// started again). Timed waits sit in queues by the clock value they end at, one for game time and
// one for real time, so a frame visits only the sequences whose wait ends then (and those waiting
// for the next frame or a condition, which are asked every frame).
class SequenceScheduler {
  public:
    SequenceScheduler(const double& gameClock, const double& realClock,
                      const unsigned long long& frame)
        : gameClock_(gameClock), realClock_(realClock), frame_(frame) {}

    // Starts (or continues) `seq` owned by `owner`: runs it now up to its first wait.
    void Start(Component& owner, const std::shared_ptr<SequenceState>& seq);
    // Stops a sequence where it waits; it can be started again later.
    void Stop(const std::shared_ptr<SequenceState>& seq);
    // Resumes every sequence whose wait has ended. Called once a frame.
    void Tick();
    // Number of sequences that are running (started, not finished or stopped).
    int RunningCount() const;
    // Calls `fn` for each of those, in the order they were first started (diagnostics: which
    // components a growing count belongs to).
    void ForEachRunning(const std::function<void(const SequenceState&)>& fn) const;

    // Queues the wait `s` has just begun (the waits call it from inside the sequence).
    void Wait(SequenceState& s);

    double gameClock() const { return gameClock_; }
    double realClock() const { return realClock_; }
    unsigned long long frame() const { return frame_; }

  private:
    // A queued wait: which sequence, which of its waits, when it ends and its place in the list.
    struct Waiting {
        std::weak_ptr<SequenceState> seq;
        double at = 0;
        unsigned long long order = 0;
        unsigned waitCount = 0;
    };
    void Resume(const std::shared_ptr<SequenceState>& s);
    bool WaitOver(const SequenceState& s) const;
    void Queue(Waiting w, WaitKind kind);
    // Moves the waits of `queue` that end by `clock` to due_.
    void TakeDue(std::vector<Waiting>& queue, double clock);
    // Drops from a timed queue what no longer waits there, when stale entries pile up.
    void Compact(std::vector<Waiting>& queue);
    // Takes a sequence out of the list if it is finished, stopped or its owner gone.
    void DropIfOver(const std::shared_ptr<SequenceState>& s);

    const double& gameClock_;
    const double& realClock_;
    const unsigned long long& frame_;
    // The sequences started and not yet dropped, by their order; they own their coroutines.
    std::map<unsigned long long, std::shared_ptr<SequenceState>> list_;
    unsigned long long nextOrder_ = 0;
    std::vector<Waiting> gameTimed_;  // heaps: the earliest end first
    std::vector<Waiting> realTimed_;
    std::vector<Waiting> everyFrame_;  // next frame and conditions
    std::vector<Waiting> due_;         // this frame's candidates, in list order
    // Sequences that stopped or finished since the last frame: dropped from the list at its end.
    std::vector<std::shared_ptr<SequenceState>> ended_;
};

}  // namespace gw
