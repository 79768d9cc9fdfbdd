#include "platform/time/CallerSerialExecutor.h"

namespace torvane {

CallerSerialExecutor::~CallerSerialExecutor() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
}

void CallerSerialExecutor::post(Task task) {
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    if (running_) return; // the thread running tasks takes this one too
    running_ = true;
    while (!tasks_.empty()) {
        Task next = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        next();
        next = nullptr; // release what the task holds before taking the lock again
        lock.lock();
    }
    running_ = false;
    idle_.notify_all(); // under the lock: a destructor that sees it idle finds the executor untouched
}

} // namespace torvane
