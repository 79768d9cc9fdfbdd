#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/time/SerialExecutor.h"

namespace torvane {

// A serial executor with one worker thread and a FIFO. Destroying it runs what was already posted
// (and what those tasks post), then joins the worker.
class ThreadSerialExecutor final : public SerialExecutor {
public:
    // The label names the worker thread (cut to the 15 characters a thread name may hold).
    explicit ThreadSerialExecutor(std::string label);
    ~ThreadSerialExecutor() override;
    ThreadSerialExecutor(const ThreadSerialExecutor&) = delete;
    ThreadSerialExecutor& operator=(const ThreadSerialExecutor&) = delete;

    void post(Task task) override;

    const std::string& label() const { return label_; }
    bool isWorkerThread() const { return std::this_thread::get_id() == worker_.get_id(); }

private:
    void run();

    const std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace torvane
