#pragma once

#include <cstddef>
#include <mutex>
#include <optional>

#include "platform/time/QueueScheduler.h"

namespace torvane {

// A scheduler for tests: nothing runs and time stands still until the test says so. Tasks may be
// posted from any thread; they run on the thread that calls advance() or runUntilIdle().
class ManualScheduler final : public QueueScheduler {
public:
    explicit ManualScheduler(MonotonicTime start = MonotonicTime{});
    ~ManualScheduler() override;

    MonotonicTime now() const override;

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

    mutable std::mutex timeMutex_;
    MonotonicTime now_;
};

} // namespace torvane
