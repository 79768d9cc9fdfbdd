#include "ui/MessageThreadScheduler.h"

#include <algorithm>
#include <chrono>

#include "platform/time/ScheduledTaskQueue.h"

namespace torvane {

MessageThreadScheduler::MessageThreadScheduler() : alive_(std::make_shared<MessageThreadScheduler*>(this)) {}

MessageThreadScheduler::~MessageThreadScheduler() {
    stopTimer();
    queue().stop();
}

MonotonicTime MessageThreadScheduler::now() const { return std::chrono::steady_clock::now(); }

void MessageThreadScheduler::post(Task task) {
    QueueScheduler::post(std::move(task));
    wake();
}

TaskHandle MessageThreadScheduler::postAfter(Duration delay, Task task) {
    TaskHandle handle = QueueScheduler::postAfter(delay, std::move(task));
    wake();
    return handle;
}

TaskHandle MessageThreadScheduler::repeatEvery(Duration interval, Task task) {
    TaskHandle handle = QueueScheduler::repeatEvery(interval, std::move(task));
    wake();
    return handle;
}

void MessageThreadScheduler::wake() {
    juce::MessageManager::callAsync([alive = std::weak_ptr<MessageThreadScheduler*>(alive_)] {
        if (const auto scheduler = alive.lock()) (*scheduler)->runDueTasks();
    });
}

void MessageThreadScheduler::runDueTasks() {
    while (auto taken = queue().takeDue(now())) {
        taken->task();
        queue().finish(std::move(*taken), now());
    }
    const auto next = queue().nextDue();
    if (!next) {
        stopTimer();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now()).count();
    startTimer(static_cast<int>(std::clamp<decltype(wait)>(wait, 1, 1000 * 60 * 60)));
}

} // namespace torvane
