#include "platform/time/ManualScheduler.h"

#include <algorithm>

#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

ManualScheduler::ManualScheduler(MonotonicTime start) : queue_(ScheduledTaskQueue::create()), now_(start) {}

ManualScheduler::~ManualScheduler() { queue_->stop(); }

MonotonicTime ManualScheduler::now() const {
    std::lock_guard lock(timeMutex_);
    return now_;
}

void ManualScheduler::post(Task task) { queue_->add(now(), Duration::zero(), std::move(task)); }

TaskHandle ManualScheduler::postAfter(Duration delay, Task task) {
    return queue_->add(now() + std::max(delay, Duration::zero()), Duration::zero(), std::move(task));
}

TaskHandle ManualScheduler::repeatEvery(Duration interval, Task task) {
    interval = std::max(interval, Duration(1));
    return queue_->add(now() + interval, interval, std::move(task));
}

std::size_t ManualScheduler::runUntilIdle() { return runDueUntil(now()); }

std::size_t ManualScheduler::advance(Duration by) {
    const MonotonicTime end = now() + std::max(by, Duration::zero());
    const std::size_t ran = runDueUntil(end);
    std::lock_guard lock(timeMutex_);
    now_ = end;
    return ran;
}

std::size_t ManualScheduler::runDueUntil(MonotonicTime limit) {
    std::size_t ran = 0;
    while (auto taken = queue_->takeDue(limit)) {
        MonotonicTime at;
        {
            std::lock_guard lock(timeMutex_);
            now_ = std::max(now_, taken->due);
            at = now_;
        }
        taken->task();
        ++ran;
        queue_->finish(std::move(*taken), at);
    }
    return ran;
}

std::size_t ManualScheduler::pendingCount() const { return queue_->size(); }

std::optional<MonotonicTime> ManualScheduler::nextDueTime() const { return queue_->nextDue(); }

} // namespace torvane
