#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/time/SerialExecutor.h"

namespace torvane {

// A serial executor for tests: tasks wait until the test runs them on its own thread. post() may
// be called from any thread.
class ManualSerialExecutor final : public SerialExecutor {
public:
    void post(Task task) override;

    // Runs the oldest task; false when there was none.
    bool runNext();
    // Runs tasks until none is left, including those posted meanwhile; returns how many ran.
    std::size_t runAll();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

} // namespace torvane
