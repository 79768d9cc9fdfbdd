#pragma once

#include <future>
#include <type_traits>
#include <utility>

#include "platform/time/Scheduler.h"

namespace torvane::testing {

// Runs `work` on the scheduler's thread and returns its result: the engine may only be touched there.
template <typename Work>
auto onMain(Scheduler& scheduler, Work work) {
    using Result = std::invoke_result_t<Work&>;
    std::promise<Result> promise;
    auto future = promise.get_future();
    scheduler.post([&] {
        if constexpr (std::is_void_v<Result>) {
            work();
            promise.set_value();
        } else {
            promise.set_value(work());
        }
    });
    return future.get();
}

} // namespace torvane::testing
