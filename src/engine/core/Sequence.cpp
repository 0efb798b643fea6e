#include "engine/core/Sequence.h"

#include <algorithm>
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
    ++parent.waitCount;  // resumed by the child, never by a queue
    parent.awaited = child;
    child->waiters.push_back(parent.weak_from_this());
    return true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::GameTime;
    s.resumeAt = (s.scheduler ? s.scheduler->gameClock() : 0) + seconds;
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
    if (s.scheduler) s.scheduler->Wait(s);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::RealTime;
    s.resumeAt = (s.scheduler ? s.scheduler->realClock() : 0) + seconds;
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
    if (s.scheduler) s.scheduler->Wait(s);
}

void NextFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::NextFrame;
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
    if (s.scheduler) s.scheduler->Wait(s);
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    SequenceState& s = StateOf(h);
    s.wait = WaitKind::Until;
    s.until = std::move(predicate);
    s.waitFrame = s.scheduler ? s.scheduler->frame() : 0;
    if (s.scheduler) s.scheduler->Wait(s);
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
        seq->order = nextOrder_++;
        list_.emplace(seq->order, seq);
    }
    Resume(seq);
}

void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& seq) {
    if (!seq) return;
    seq->scheduled = false;
    if (seq->listed) ended_.push_back(seq);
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
        if (s->listed) ended_.push_back(s);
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
        if (s->listed) ended_.push_back(s);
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

void SequenceScheduler::Wait(SequenceState& s) {
    ++s.waitCount;
    Queue(Waiting{s.weak_from_this(), s.resumeAt, s.order, s.waitCount}, s.wait);
}

namespace {
bool EndsLater(const auto& a, const auto& b) {
    return a.at > b.at;
}
}  // namespace

void SequenceScheduler::Queue(Waiting w, WaitKind kind) {
    switch (kind) {
        case WaitKind::GameTime:
        case WaitKind::RealTime: {
            std::vector<Waiting>& q = kind == WaitKind::GameTime ? gameTimed_ : realTimed_;
            q.push_back(std::move(w));
            std::push_heap(q.begin(), q.end(), EndsLater<Waiting, Waiting>);
            if (q.size() > 2 * list_.size() + 1024) Compact(q);
            break;
        }
        case WaitKind::None:
        case WaitKind::NextFrame:
        case WaitKind::Until:
            everyFrame_.push_back(std::move(w));
            break;
        case WaitKind::Sequence:
            break;  // the awaited sequence resumes it
    }
}

void SequenceScheduler::TakeDue(std::vector<Waiting>& queue, double clock) {
    while (!queue.empty() && clock + kClockSlack >= queue.front().at) {
        std::pop_heap(queue.begin(), queue.end(), EndsLater<Waiting, Waiting>);
        due_.push_back(std::move(queue.back()));
        queue.pop_back();
    }
}

void SequenceScheduler::Compact(std::vector<Waiting>& queue) {
    std::erase_if(queue, [](const Waiting& w) {
        const std::shared_ptr<SequenceState> s = w.seq.lock();
        return !s || s->waitCount != w.waitCount || !s->scheduled || s->done;
    });
    std::make_heap(queue.begin(), queue.end(), EndsLater<Waiting, Waiting>);
}

void SequenceScheduler::DropIfOver(const std::shared_ptr<SequenceState>& s) {
    if (!s->listed) return;
    if (s->scheduled && !s->done && Lives(*s)) return;
    s->listed = false;
    list_.erase(s->order);
}

void SequenceScheduler::Tick() {
    // The candidates: the timed waits whose clock value has come, and every wait for the next
    // frame or a condition. They are visited in list order, as if the whole list were walked.
    // A wait that began in this frame cannot end in it, so what an earlier sequence starts while
    // this runs waits for a later frame; the queues it joins are not read again here.
    due_.clear();
    TakeDue(gameTimed_, gameClock_);
    TakeDue(realTimed_, realClock_);
    for (Waiting& w : everyFrame_) due_.push_back(std::move(w));
    everyFrame_.clear();
    std::sort(due_.begin(), due_.end(),
              [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
    std::vector<Waiting> due = std::move(due_);
    due_.clear();
    for (Waiting& w : due) {
        std::shared_ptr<SequenceState> s = w.seq.lock();
        // A wait that was replaced since, or a sequence stopped or finished: nothing to do (one
        // started again queues its new wait).
        if (!s || s->waitCount != w.waitCount || !s->scheduled || s->done) continue;
        if (s->wait == WaitKind::Sequence) continue;  // resumed by the awaited sequence
        if (s->running || !WaitOver(*s)) {
            const WaitKind kind = s->wait;
            Queue(std::move(w), kind);
            continue;
        }
        Resume(s);
    }
    due_ = std::move(due);  // keeps its room for the next frame
    due_.clear();
    std::vector<std::shared_ptr<SequenceState>> ended = std::move(ended_);
    ended_.clear();
    for (const auto& s : ended) DropIfOver(s);
}

int SequenceScheduler::RunningCount() const {
    int n = 0;
    for (const auto& [order, s] : list_)
        if (IsRunning(*s)) ++n;
    return n;
}

void SequenceScheduler::ForEachRunning(const std::function<void(const SequenceState&)>& fn) const {
    for (const auto& [order, s] : list_)
        if (IsRunning(*s)) fn(*s);
}

}  // namespace gw
