#pragma once

#include <thread>

#include "platform/time/QueueScheduler.h"

namespace torvane {

// A scheduler with a thread of its own standing in for the main thread, on the steady clock: for
// command-line tools and integration tests. Destroying it stops the thread after the task that is
// running; tasks still waiting are dropped.
class ThreadScheduler final : public QueueScheduler {
public:
    ThreadScheduler();
    ~ThreadScheduler() override;
    ThreadScheduler(const ThreadScheduler&) = delete;
    ThreadScheduler& operator=(const ThreadScheduler&) = delete;

    MonotonicTime now() const override;

    bool isSchedulerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::thread thread_;
};

} // namespace torvane
