#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/time/Scheduler.h"

namespace torvane {

// The tasks of one scheduler ordered by due time, then by the order they were added. Shared by
// the manual and the threaded scheduler; every member is safe to call from any thread.
class ScheduledTaskQueue : public std::enable_shared_from_this<ScheduledTaskQueue> {
public:
    // A task taken out of the queue to be run; hand it back with finish() afterwards.
    struct Taken {
        std::shared_ptr<ScheduledTaskState> state;
        Scheduler::Task task;
        MonotonicTime due;
        Duration interval; // zero for a one-shot task
    };

    static std::shared_ptr<ScheduledTaskQueue> create();

    TaskHandle add(MonotonicTime due, Duration interval, Scheduler::Task task);
    // The earliest task due at or before `limit`, if any.
    std::optional<Taken> takeDue(MonotonicTime limit);
    // Blocks until a task is due on the steady clock and takes it; nothing once stopped.
    std::optional<Taken> waitAndTake();
    // Puts a repeating task back for its next run unless it was cancelled meanwhile.
    void finish(Taken taken, MonotonicTime now);
    // Makes waitAndTake() return nothing, now and from then on, and drops every task.
    void stop();

    std::size_t size() const;
    std::optional<MonotonicTime> nextDue() const;

    void cancel(ScheduledTaskState& state);
    bool isActive(const ScheduledTaskState& state) const;

private:
    ScheduledTaskQueue() = default;

    using Key = std::pair<MonotonicTime, std::uint64_t>;
    struct Entry {
        std::shared_ptr<ScheduledTaskState> state;
        Scheduler::Task task;
        Duration interval;
    };

    void insertLocked(MonotonicTime due, Entry entry);
    Taken takeFirstLocked();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Entry> entries_;
    std::uint64_t nextSequence_ = 0;
    bool stopped_ = false;
};

// What a handle knows of its task; the fields are guarded by the queue's mutex.
struct ScheduledTaskState {
    std::weak_ptr<ScheduledTaskQueue> queue;
    std::optional<std::pair<MonotonicTime, std::uint64_t>> key; // present while waiting in the queue
    bool cancelled = false;
    bool done = false; // a one-shot task that has started, or a task dropped with its queue
};

} // namespace torvane
