#pragma once

#include <future>
#include <type_traits>
#include <utility>

#include "platform/time/Scheduler.h"

namespace torvane {

// Runs `work` on the scheduler's thread and waits for its result. For callers on another thread
// (a tool's or a benchmark's main thread driving an engine that lives on the scheduler's thread);
// called on the scheduler's own thread it would wait forever.
template <typename Work>
auto runOnScheduler(Scheduler& scheduler, Work work) {
    std::packaged_task<std::invoke_result_t<Work&>()> task(std::move(work));
    auto result = task.get_future();
    scheduler.post([&task] { task(); });
    return result.get();
}

} // namespace torvane
