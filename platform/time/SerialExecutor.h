#pragma once

#include <functional>

namespace torvane {

// Runs posted tasks one at a time, in the order they were posted: the stand-in for a serial
// dispatch queue. Where they run depends on the executor (a worker thread of its own, a test's
// thread, or a posting thread). post() may be called from any thread.
class SerialExecutor {
public:
    using Task = std::function<void()>;

    virtual ~SerialExecutor() = default;
    virtual void post(Task task) = 0;
};

} // namespace torvane
