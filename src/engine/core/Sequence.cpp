#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace gw {

namespace {
// Waits ending within this margin of their clock value count as over, so that a 1 s wait at a
// fixed 1/60 s frame takes 60 frames and not 61 through rounding.
constexpr double kClockSlack = 1e-6;

SequenceState& StateOf(std::coroutine_handle<Sequence::promise_type> h) {
    return *h.promise().state;
}
// Its owner, and the object whose routine it is, are still there.
bool Lives(const SequenceState& s) {
    return s.ownerLife.alive() && (s.routineOf.empty() || s.routineOf.alive());
}
bool IsRunning(const SequenceState& s) {
    return s.scheduled && !s.done && Lives(s);
}
}  // namespace

Sequence Sequence::promise_type::get_return_object() {
    auto s = std::make_shared<SequenceState>();
    s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    s->routineOf = routineOf;
    state = s.get();
    return Sequence(std::move(s));
}

void Sequence::promise_type::unhandled_exception() noexcept {
    // Nothing throws across components: a failing sequence is logged and ends.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("sequence ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("sequence ended by an unknown exception");
    }
}

bool Sequence::Awaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    SequenceState& parent = StateOf(h);
    if (!parent.scheduler || !parent.owner) return false;
    if (!child->scheduled && !child->done) {
        parent.scheduler->Start(*parent.owner, child);
        if (child->done) return false;  // finished without waiting: go straight on
    }
    parent.wait = WaitKind::Sequence;
    parent.awaited = child;
    child->waiters.push_back(parent.weak_from_this());
    return true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::GameTime;
    s.resumeAt = (s.scheduler ? s.scheduler->gameClock() : 0) + seconds;
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::RealTime;
    s.resumeAt = (s.scheduler ? s.scheduler->realClock() : 0) + seconds;
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
}

void NextFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::NextFrame;
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::Until;
    s.until = std::move(predicate);
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
}

void SequenceScheduler::Start(Component& owner, const std::shared_ptr<SequenceState>& seq) {
    if (!seq || seq->done || !seq->handle) return;
    if (seq->scheduled) return;  // already running
    seq->scheduler = this;
    seq->owner = &owner;
    // The owner keeps the sequences it runs, so that stopping them all or deactivating its object
    // reaches each one.
    std::erase_if(owner.sequences_,
                  [](const std::shared_ptr<SequenceState>& s) { return s->done || !s->scheduled; });
    owner.sequences_.push_back(seq);
    seq->ownerLife = owner.lifeId();
    seq->scheduled = true;
    seq->wait = WaitKind::None;
    seq->awaited.reset();
    if (!seq->listed) {
        seq->listed = true;
        list_.push_back(seq);
    }
    Resume(seq);
}

void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& seq) {
    if (!seq) return;
    seq->scheduled = false;
    // A sequence waiting on another is no longer interested in it.
    if (seq->awaited) {
        std::erase_if(seq->awaited->waiters, [&](const std::weak_ptr<SequenceState>& w) {
            auto p = w.lock();
            return !p || p == seq;
        });
        seq->awaited.reset();
    }
}

bool SequenceScheduler::WaitOver(const SequenceState& s) const {
    switch (s.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return frame_ > s.waitFrame;
        case WaitKind::GameTime:
            return frame_ > s.waitFrame && gameClock_ + kClockSlack >= s.resumeAt;
        case WaitKind::RealTime:
            return frame_ > s.waitFrame && realClock_ + kClockSlack >= s.resumeAt;
        case WaitKind::Until:
            return frame_ > s.waitFrame && (!s.until || s.until());
        case WaitKind::Sequence:
            return !s.awaited || s.awaited->done;
    }
    return true;
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& s) {
    if (!Lives(*s)) {
        s->scheduled = false;
        return;
    }
    s->wait = WaitKind::None;
    s->until = nullptr;
    s->awaited.reset();
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done()) {
        s->done = true;
        s->scheduled = false;
        // Whoever waited for this one goes on now, in the same frame.
        auto waiters = std::move(s->waiters);
        s->waiters.clear();
        for (auto& w : waiters) {
            if (auto p = w.lock(); p && p->scheduled && p->wait == WaitKind::Sequence &&
                                   p->awaited == s && !p->running)
                Resume(p);
        }
    }
}

void SequenceScheduler::Tick() {
    // New sequences started while this runs join the list's end; their waits began in this frame
    // and cannot be over yet, so walking them is harmless. Only a sequence that resumes is held
    // by a counted reference: the list itself may grow (and move) while it runs.
    for (size_t i = 0; i < list_.size(); ++i) {
        const SequenceState* s = list_[i].get();
        if (!s->scheduled || s->done || s->running) continue;
        if (s->wait == WaitKind::Sequence) continue;  // resumed by the awaited sequence
        if (!WaitOver(*s)) continue;
        std::shared_ptr<SequenceState> hold = list_[i];
        Resume(hold);
    }
    std::erase_if(list_, [](const std::shared_ptr<SequenceState>& s) {
        const bool drop = !s->scheduled || s->done || !Lives(*s);
        if (drop) {
            s->listed = false;
            s->scheduled = false;  // one whose object has gone is over for good
        }
        return drop;
    });
}

int SequenceScheduler::RunningCount() const {
    int n = 0;
    for (const auto& s : list_)
        if (IsRunning(*s)) ++n;
    return n;
}

void SequenceScheduler::ForEachRunning(const std::function<void(const SequenceState&)>& fn) const {
    for (const auto& s : list_)
        if (IsRunning(*s)) fn(*s);
}

}  // namespace gw
