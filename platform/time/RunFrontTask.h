#pragma once

#include <deque>
#include <mutex>

#include "platform/time/SerialExecutor.h"

namespace torvane {

// Takes the first of a serial executor's waiting tasks and runs it with the executor's lock let
// go, then takes the lock again. The task is destroyed before that, so what it holds (and whose
// destruction may post again) is released outside the lock.
inline void runFrontTask(std::deque<SerialExecutor::Task>& tasks, std::unique_lock<std::mutex>& lock) {
    SerialExecutor::Task task = std::move(tasks.front());
    tasks.pop_front();
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
}

} // namespace torvane
