/*
 * Keeps posted tasks in a first-in, first-out queue until runNext() or runAll() takes them.
 */
#include "platform/time/ManualSerialExecutor.h"

namespace torvane {

void ManualSerialExecutor::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

bool ManualSerialExecutor::runNext() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) {
            return false;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // Runs after the lock is released, so the task may call post() or pendingCount() without
    // deadlock.
    task();
    return true;
}

std::size_t ManualSerialExecutor::runAll() {
    std::size_t ran = 0;
    // Does not return while each task posts another.
    while (runNext()) {
        ++ran;
    }
    return ran;
}

std::size_t ManualSerialExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

} // namespace torvane
