#pragma once

#include <juce_events/juce_events.h>

#include <memory>

#include "platform/time/QueueScheduler.h"

namespace torvane {

// The scheduler of JUCE's message thread (the application's main thread, a plugin's message
// thread), on the steady clock. Tasks may be posted from any
// thread; they run on JUCE's message thread, woken by a posted message or by a timer set for the
// next due task. Create and destroy it on the message thread; tasks still waiting are dropped.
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
    // Message thread: runs what is due, then sets the timer for what comes next.
    void runDueTasks();
    void timerCallback() override { runDueTasks(); }

    // Expires with the scheduler; wake-up messages check it first.
    std::shared_ptr<MessageThreadScheduler*> alive_;
};

} // namespace torvane
