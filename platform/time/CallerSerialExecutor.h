#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/time/SerialExecutor.h"

namespace torvane {

// A serial executor without a thread of its own: a task posted while none runs runs at once on
// the posting thread, which then also runs whatever other threads post meanwhile; a task posted
// while one runs waits for that thread to take it. Tasks run one at a time, in the order they
// were posted. For work that is short next to a thread wake-up: a stream's parsing then costs
// the thread that receives it no hand-off to another thread and back to sleep.
//
// post() may be called from any thread, also from inside a task (which runs once the current one
// ends). No lock is held while a task runs. Destroying it waits until a task running on another
// thread, and what that thread took over, has ended.
class CallerSerialExecutor final : public SerialExecutor {
public:
    CallerSerialExecutor() = default;
    ~CallerSerialExecutor() override;
    CallerSerialExecutor(const CallerSerialExecutor&) = delete;
    CallerSerialExecutor& operator=(const CallerSerialExecutor&) = delete;

    void post(Task task) override;

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool running_ = false;
};

} // namespace torvane
