/*
 * Feeds posted tasks to one worker through a deque guarded by a mutex. The worker is the last
 * member declared, so everything run() uses exists before it starts.
 */
#include "platform/time/ThreadSerialExecutor.h"

#include <pthread.h>

#include "platform/time/RunFrontTask.h"

namespace torvane {

ThreadSerialExecutor::ThreadSerialExecutor(std::string label) : label_(std::move(label)), worker_([this] { run(); }) {}

ThreadSerialExecutor::~ThreadSerialExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void ThreadSerialExecutor::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadSerialExecutor::run() {
    pthread_setname_np(pthread_self(), label_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        // Waiting releases the lock; runFrontTask() returns with it held, so checking for more
        // tasks is race-free.
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            return; // stopping, and everything posted has run
        }
        runFrontTask(tasks_, lock);
    }
}

} // namespace torvane
