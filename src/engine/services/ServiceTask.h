#pragma once
// The result of an asynchronous service call (a remote-configuration fetch or activation): it
// completes, is cancelled or faults, once. Continuations run on the main thread through the
// `ServiceScheduler`, on a later frame than the one that settled the task, even when the task was
// already settled when the continuation was added.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ServiceScheduler.h"

namespace gw {

enum class TaskState { Pending, Completed, Cancelled, Faulted };
const char* ToString(TaskState state);

class ServiceTask {
  public:
    ServiceTask() = default;
    // A pending task whose continuations go through `scheduler`.
    static ServiceTask Create(ServiceScheduler& scheduler);

    bool valid() const { return state_ != nullptr; }
    TaskState state() const { return state_ ? state_->state : TaskState::Pending; }
    bool IsCompleted() const { return state() != TaskState::Pending; }  // settled in any way
    bool IsCompletedSuccessfully() const { return state() == TaskState::Completed; }
    bool IsCanceled() const { return state() == TaskState::Cancelled; }
    bool IsFaulted() const { return state() == TaskState::Faulted; }
    // A completed task's value (activation: whether the active values changed).
    bool result() const { return state_ && state_->result; }
    const std::string& error() const;

    // Runs `fn(task)` on a later frame once the task has settled.
    void ContinueWithOnMainThread(std::function<void(const ServiceTask&)> fn) const;

    // The service side. Settling a settled task is ignored (and returns false).
    bool Complete(bool result = false) const;
    bool Cancel() const;
    bool Fault(std::string error) const;

  private:
    struct State {
        ServiceScheduler* scheduler = nullptr;
        TaskState state = TaskState::Pending;
        bool result = false;
        std::string error;
        std::vector<std::function<void(const ServiceTask&)>> continuations;
    };
    explicit ServiceTask(std::shared_ptr<State> s) : state_(std::move(s)) {}
    bool Settle(TaskState to, bool result, std::string error) const;

    std::shared_ptr<State> state_;
};

}  // namespace gw
