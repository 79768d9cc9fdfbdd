#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>

#include "platform/time/QueueScheduler.h"

namespace torvane {

// The scheduler of JUCE's message thread (the application's main thread, a plugin's message
// thread), on the steady clock. Tasks may be posted from any
// thread; they run on JUCE's message thread, woken by a posted message or by a timer set for the
// next due task. However many tasks are posted, one wake-up message is on its way at a time, and the
// timer is set again only when it would fire at another time than the next task is due: each message
// and each change of the timer wakes a thread. Create and destroy it on the message thread; tasks
// still waiting are dropped.
class MessageThreadScheduler final : public QueueScheduler, private juce::Timer {
public:
    MessageThreadScheduler();
    ~MessageThreadScheduler() override;
    MessageThreadScheduler(const MessageThreadScheduler&) = delete;
    MessageThreadScheduler& operator=(const MessageThreadScheduler&) = delete;

    MonotonicTime now() const override;
    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

private:
    // Any thread: has the message thread look at the queue soon.
    void wake();
    // Any thread: a task waits `delay`; from the message thread the timer is set for it directly.
    void scheduled(Duration delay);
    // Message thread: runs what is due, then sets the timer for what comes next.
    void runDueTasks();
    // Message thread: the timer fires when the next task is due, or stops when none waits.
    void armForNextDue();
    void timerCallback() override;

    // Expires with the scheduler; wake-up messages check it first.
    std::shared_ptr<MessageThreadScheduler*> alive_;
    std::atomic<bool> wakePending_{false};
    // When the running timer fires next (message thread).
    std::optional<MonotonicTime> armedFor_;
};

} // namespace torvane
