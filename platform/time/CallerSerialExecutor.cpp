#include "platform/time/CallerSerialExecutor.h"

#include "platform/time/RunFrontTask.h"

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
        runFrontTask(tasks_, lock);
    }
    running_ = false;
    idle_.notify_all(); // under the lock: a destructor that sees it idle finds the executor untouched
}

} // namespace torvane
