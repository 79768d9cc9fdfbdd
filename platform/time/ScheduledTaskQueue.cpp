/*
 * Keeps one scheduler's tasks in a map keyed by due time and sequence number, so the first entry
 * is the next to run. A runner takes a task out, calls it with the mutex released, and hands it to
 * finish(), which puts a repeating one back. Handles reach the queue through the weak pointer in
 * their shared state, so they may outlive it. Functions are destroyed outside the mutex, because
 * their captures may own handles that lock it again.
 */
#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

void TaskHandle::cancel() {
    if (!state_) {
        return;
    }
    if (auto queue = state_->queue.lock()) {
        queue->cancel(*state_);
    }
}

bool TaskHandle::isActive() const {
    if (!state_) {
        return false;
    }
    auto queue = state_->queue.lock();
    return queue && queue->isActive(*state_);
}

std::shared_ptr<ScheduledTaskQueue> ScheduledTaskQueue::create() {
    return std::shared_ptr<ScheduledTaskQueue>(new ScheduledTaskQueue());
}

TaskHandle ScheduledTaskQueue::add(MonotonicTime due, Duration interval, Scheduler::Task task) {
    auto state = std::make_shared<ScheduledTaskState>();
    // weak_from_this() needs a shared_ptr owner, which create() guarantees.
    state->queue = weak_from_this();
    {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            // After stop() the caller gets a handle that is already inactive, and the task is
            // dropped unrun.
            state->done = true;
        } else {
            insertLocked(due, Entry{state, std::move(task), interval});
        }
    }
    wake_.notify_one();
    return TaskHandle(state);
}

void ScheduledTaskQueue::insertLocked(MonotonicTime due, Entry entry) {
    // The sequence number keeps equal due times apart and in insertion order; a repeating task
    // gets a fresh one for each run.
    const Key key{due, nextSequence_++};
    entry.state->key = key;
    entries_.emplace(key, std::move(entry));
}

ScheduledTaskQueue::Taken ScheduledTaskQueue::takeFirstLocked() {
    auto node = entries_.extract(entries_.begin());
    Entry& entry = node.mapped();
    // An empty key tells cancel() that there is no entry to extract, only a flag to set for
    // finish().
    entry.state->key.reset();
    if (entry.interval == Duration::zero()) {
        entry.state->done = true;
    }
    return Taken{std::move(entry.state), std::move(entry.task), node.key().first, entry.interval};
}

std::optional<ScheduledTaskQueue::Taken> ScheduledTaskQueue::takeDue(MonotonicTime limit) {
    std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.begin()->first.first > limit) {
        return std::nullopt;
    }
    return takeFirstLocked();
}

std::optional<ScheduledTaskQueue::Taken> ScheduledTaskQueue::waitAndTake() {
    std::unique_lock lock(mutex_);
    // Each wake-up starts over, since an earlier task may have been added, the first one
    // cancelled, or the queue stopped.
    while (!stopped_) {
        if (entries_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const MonotonicTime due = entries_.begin()->first.first;
        if (due <= std::chrono::steady_clock::now()) {
            return takeFirstLocked();
        }
        wake_.wait_until(lock, due);
    }
    return std::nullopt;
}

void ScheduledTaskQueue::finish(Taken taken, MonotonicTime now) {
    std::lock_guard lock(mutex_);
    if (taken.interval == Duration::zero() || taken.state->cancelled || stopped_) {
        taken.state->done = true;
        return; // `taken` releases the task after the lock (declared outside it)
    }
    // Runs stay on the original grid unless one was missed: due 10, interval 5 gives 15 if now is
    // 12, but 27 if now is 22.
    MonotonicTime next = taken.due + taken.interval;
    if (next <= now) {
        next = now + taken.interval;
    }
    insertLocked(next, Entry{std::move(taken.state), std::move(taken.task), taken.interval});
}

void ScheduledTaskQueue::stop() {
    std::map<Key, Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (auto& [key, entry] : entries_) {
            entry.state->key.reset();
            entry.state->done = true;
        }
        // Swapped out so that the functions are destroyed on return, once the mutex is free.
        dropped.swap(entries_);
    }
    wake_.notify_all();
}

std::size_t ScheduledTaskQueue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<MonotonicTime> ScheduledTaskQueue::nextDue() const {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) {
        return std::nullopt;
    }
    return entries_.begin()->first.first;
}

void ScheduledTaskQueue::cancel(ScheduledTaskState& state) {
    decltype(entries_)::node_type released; // destroyed after the lock: the task may own handles
    std::lock_guard lock(mutex_);
    state.cancelled = true;
    if (state.key) {
        released = entries_.extract(*state.key);
        state.key.reset();
    }
}

bool ScheduledTaskQueue::isActive(const ScheduledTaskState& state) const {
    std::lock_guard lock(mutex_);
    return !state.cancelled && !state.done;
}

} // namespace torvane
