#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/time/Scheduler.h"

namespace torvane {

class ScheduledTaskQueue;

// A scheduler for tests: nothing runs and time stands still until the test says so. Tasks may be
// posted from any thread; they run on the thread that calls advance() or runUntilIdle().
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(MonotonicTime start = MonotonicTime{});
    ~ManualScheduler() override;

    MonotonicTime now() const override;
    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

    // Runs every task due now, including those that the tasks post for now; time stays. Returns
    // the number of tasks run.
    std::size_t runUntilIdle();
    // Moves time forward by `by`, running each task that falls due on the way at its due time (so
    // now() inside a task is its due time), then leaves now() at the end. Returns the number run.
    std::size_t advance(Duration by);

    // Tasks waiting to run; a repeating timer counts once.
    std::size_t pendingCount() const;
    std::optional<MonotonicTime> nextDueTime() const;

private:
    std::size_t runDueUntil(MonotonicTime limit);

    std::shared_ptr<ScheduledTaskQueue> queue_;
    mutable std::mutex timeMutex_;
    MonotonicTime now_;
};

} // namespace torvane
