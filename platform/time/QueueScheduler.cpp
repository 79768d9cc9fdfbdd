/*
 * Turns each request into a queue entry with a due time counted from now() and a repeat interval,
 * which is zero for post() and postAfter().
 */
#include "platform/time/QueueScheduler.h"

#include <algorithm>

#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

QueueScheduler::QueueScheduler() : queue_(ScheduledTaskQueue::create()) {}

QueueScheduler::~QueueScheduler() = default;

void QueueScheduler::post(Task task) { queue_->add(now(), Duration::zero(), std::move(task)); }

TaskHandle QueueScheduler::postAfter(Duration delay, Task task) {
    return queue_->add(now() + std::max(delay, Duration::zero()), Duration::zero(), std::move(task));
}

TaskHandle QueueScheduler::repeatEvery(Duration interval, Task task) {
    // At least one tick, so a repeating task never carries the zero interval of a single one.
    interval = std::max(interval, Duration(1));
    return queue_->add(now() + interval, interval, std::move(task));
}

} // namespace torvane
