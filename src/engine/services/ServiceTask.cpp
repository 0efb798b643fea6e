/*
 * Lets copies of a task share one state that settles once, and passes continuations to the
 * scheduler. While the task is pending they wait in the state; settling posts them in the order
 * they were added. One added after that is posted directly.
 */
#include "engine/services/ServiceTask.h"

#include "engine/core/Log.h"

namespace gw {

const char* ToString(TaskState state) {
    switch (state) {
        case TaskState::Pending:
            return "Pending";
        case TaskState::Completed:
            return "Completed";
        case TaskState::Cancelled:
            return "Cancelled";
        case TaskState::Faulted:
            return "Faulted";
    }
    return "?";
}

ServiceTask ServiceTask::Create(ServiceScheduler& scheduler) {
    auto s = std::make_shared<State>();
    // A plain pointer: the scheduler must outlive any settling or continuation of the task.
    s->scheduler = &scheduler;
    return ServiceTask(std::move(s));
}

const std::string& ServiceTask::error() const {
    static const std::string kNone;
    return state_ ? state_->error : kNone;
}

void ServiceTask::ContinueWithOnMainThread(std::function<void(const ServiceTask&)> fn) const {
    if (!state_ || !fn) {
        if (!state_) Log::Warning("ServiceTask: continuation on an empty task ignored");
        return;
    }
    if (state_->state == TaskState::Pending) {
        state_->continuations.push_back(std::move(fn));
        return;
    }
    // The captured copy keeps the shared state alive until `fn` has run.
    state_->scheduler->Post(0, [task = *this, fn = std::move(fn)] { fn(task); });
}

bool ServiceTask::Settle(TaskState to, bool result, std::string error) const {
    if (!state_ || state_->state != TaskState::Pending) return false;
    state_->state = to;
    state_->result = result;
    state_->error = std::move(error);
    // Emptying the list also frees the state from callbacks that capture this very task and would
    // keep it alive.
    auto continuations = std::move(state_->continuations);
    state_->continuations.clear();
    for (auto& fn : continuations)
        state_->scheduler->Post(0, [task = *this, fn = std::move(fn)] { fn(task); });
    return true;
}

bool ServiceTask::Complete(bool result) const {
    return Settle(TaskState::Completed, result, {});
}
bool ServiceTask::Cancel() const {
    // Cancelling sets an error text too, so a non-empty `error()` does not prove a fault.
    return Settle(TaskState::Cancelled, false, "cancelled");
}
bool ServiceTask::Fault(std::string error) const {
    return Settle(TaskState::Faulted, false, std::move(error));
}

}  // namespace gw
