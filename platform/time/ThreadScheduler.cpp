#include "platform/time/ThreadScheduler.h"

#include <algorithm>

#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

ThreadScheduler::ThreadScheduler() : queue_(ScheduledTaskQueue::create()), thread_([this] { run(); }) {}

ThreadScheduler::~ThreadScheduler() {
    queue_->stop();
    thread_.join();
}

MonotonicTime ThreadScheduler::now() const { return std::chrono::steady_clock::now(); }

void ThreadScheduler::post(Task task) { queue_->add(now(), Duration::zero(), std::move(task)); }

TaskHandle ThreadScheduler::postAfter(Duration delay, Task task) {
    return queue_->add(now() + std::max(delay, Duration::zero()), Duration::zero(), std::move(task));
}

TaskHandle ThreadScheduler::repeatEvery(Duration interval, Task task) {
    interval = std::max(interval, Duration(1));
    return queue_->add(now() + interval, interval, std::move(task));
}

void ThreadScheduler::run() {
    while (auto taken = queue_->waitAndTake()) {
        taken->task();
        queue_->finish(std::move(*taken), now());
    }
}

} // namespace torvane
