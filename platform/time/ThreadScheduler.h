#pragma once

#include <memory>
#include <thread>

#include "platform/time/Scheduler.h"

namespace torvane {

class ScheduledTaskQueue;

// A scheduler with a thread of its own standing in for the main thread, on the steady clock: for
// command-line tools and integration tests. Destroying it stops the thread after the task that is
// running; tasks still waiting are dropped.
class ThreadScheduler final : public Scheduler {
public:
    ThreadScheduler();
    ~ThreadScheduler() override;
    ThreadScheduler(const ThreadScheduler&) = delete;
    ThreadScheduler& operator=(const ThreadScheduler&) = delete;

    MonotonicTime now() const override;
    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

    bool isSchedulerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::shared_ptr<ScheduledTaskQueue> queue_;
    std::thread thread_;
};

} // namespace torvane
