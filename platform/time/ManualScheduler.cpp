/*
 * Runs queued tasks on the calling thread against a clock that moves only here. Both
 * runUntilIdle() and advance() go through runDueUntil(), which sets the clock before each task.
 */
#include "platform/time/ManualScheduler.h"

#include <algorithm>

#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

ManualScheduler::ManualScheduler(MonotonicTime start) : now_(start) {}

ManualScheduler::~ManualScheduler() { queue().stop(); }

MonotonicTime ManualScheduler::now() const {
    std::lock_guard lock(timeMutex_);
    return now_;
}

std::size_t ManualScheduler::runUntilIdle() { return runDueUntil(now()); }

std::size_t ManualScheduler::advance(Duration by) {
    // A negative duration counts as zero.
    const MonotonicTime end = now() + std::max(by, Duration::zero());
    const std::size_t ran = runDueUntil(end);
    std::lock_guard lock(timeMutex_);
    now_ = end;
    return ran;
}

std::size_t ManualScheduler::runDueUntil(MonotonicTime limit) {
    std::size_t ran = 0;
    while (auto taken = queue().takeDue(limit)) {
        MonotonicTime at;
        {
            std::lock_guard lock(timeMutex_);
            // An overdue task leaves the clock alone: at 10, a task due at 7 runs at 10, one due
            // at 12 moves it to 12.
            now_ = std::max(now_, taken->due);
            at = now_;
        }
        // Called without timeMutex_, since the task may itself call now().
        taken->task();
        ++ran;
        queue().finish(std::move(*taken), at);
    }
    return ran;
}

std::size_t ManualScheduler::pendingCount() const { return queue().size(); }

std::optional<MonotonicTime> ManualScheduler::nextDueTime() const { return queue().nextDue(); }

} // namespace torvane
