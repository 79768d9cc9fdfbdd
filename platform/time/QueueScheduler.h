#pragma once

#include <memory>

#include "platform/time/Scheduler.h"

namespace torvane {

class ScheduledTaskQueue;

// What the manual and the threaded scheduler share: tasks wait in a ScheduledTaskQueue, due by
// the subclass's clock. Subclasses decide who takes them out and runs them.
class QueueScheduler : public Scheduler {
public:
    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

protected:
    QueueScheduler();
    ~QueueScheduler() override;
    ScheduledTaskQueue& queue() { return *queue_; }
    const ScheduledTaskQueue& queue() const { return *queue_; }

private:
    std::shared_ptr<ScheduledTaskQueue> queue_;
};

} // namespace torvane
