#pragma once

#include <functional>

namespace torvane {

// Runs posted tasks one at a time, in the order they were posted, off the caller's thread: the
// stand-in for a serial dispatch queue. post() may be called from any thread.
class SerialExecutor {
public:
    using Task = std::function<void()>;

    virtual ~SerialExecutor() = default;
    virtual void post(Task task) = 0;
};

} // namespace torvane
