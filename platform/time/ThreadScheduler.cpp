/*
 * Runs the queue's tasks on its own thread until the queue is stopped. The base class creates the
 * queue before the thread starts and destroys it after the join.
 */
#include "platform/time/ThreadScheduler.h"

#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

ThreadScheduler::ThreadScheduler() : thread_([this] { run(); }) {}

ThreadScheduler::~ThreadScheduler() {
    queue().stop();
    thread_.join();
}

MonotonicTime ThreadScheduler::now() const { return std::chrono::steady_clock::now(); }

void ThreadScheduler::run() {
    while (auto taken = queue().waitAndTake()) {
        taken->task();
        queue().finish(std::move(*taken), now());
    }
}

} // namespace torvane
