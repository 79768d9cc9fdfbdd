#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace torvane {

// Time on a clock that never jumps; only differences between two values mean anything.
using MonotonicTime = std::chrono::steady_clock::time_point;
using Duration = std::chrono::nanoseconds;

struct ScheduledTaskState;

// Refers to a delayed or repeating task. Copies refer to the same task; dropping a handle leaves
// the task scheduled (see ScopedTask for one that cancels).
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<ScheduledTaskState> state) : state_(std::move(state)) {}

    // The task will not start again; its function is released unless it is running right now.
    // Called on the scheduler's thread (or from inside the task) this is exact: a cancelled task
    // never runs after this returns. From another thread, a run that has already begun finishes.
    void cancel();
    // Still due to run: neither cancelled nor (for a one-shot task) started.
    bool isActive() const;

private:
    std::shared_ptr<ScheduledTaskState> state_;
};

// Owns a scheduled task and cancels it when destroyed or replaced: the form for a timer that must
// stop with its owner.
class ScopedTask {
public:
    ScopedTask() = default;
    ScopedTask(TaskHandle handle) : handle_(std::move(handle)) {}
    ScopedTask(ScopedTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ScopedTask& operator=(ScopedTask&& other) noexcept {
        if (this != &other) {
            handle_.cancel();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ScopedTask(const ScopedTask&) = delete;
    ScopedTask& operator=(const ScopedTask&) = delete;
    ~ScopedTask() { handle_.cancel(); }

    void cancel() { handle_.cancel(); }
    bool isActive() const { return handle_.isActive(); }

private:
    TaskHandle handle_;
};

// The main thread's task runner: tasks posted from any thread run one at a time on the scheduler's
// thread, in order of due time and, at equal times, in the order they were posted.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    virtual MonotonicTime now() const = 0;
    // Runs the task as soon as the scheduler's thread gets to it.
    virtual void post(Task task) = 0;
    // Runs the task once, `delay` from now.
    virtual TaskHandle postAfter(Duration delay, Task task) = 0;
    // Runs the task every `interval` (at least 1 ns), the first time one interval from now. A timer
    // that falls behind skips the runs it missed rather than running them back to back.
    virtual TaskHandle repeatEvery(Duration interval, Task task) = 0;
};

} // namespace torvane
