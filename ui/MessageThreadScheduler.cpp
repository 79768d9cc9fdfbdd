#include "ui/MessageThreadScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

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
    scheduled(delay);
    return handle;
}

TaskHandle MessageThreadScheduler::repeatEvery(Duration interval, Task task) {
    TaskHandle handle = QueueScheduler::repeatEvery(interval, std::move(task));
    scheduled(interval);
    return handle;
}

void MessageThreadScheduler::scheduled(Duration delay) {
    if (delay > Duration::zero() && juce::MessageManager::existsAndIsCurrentThread()) {
        armForNextDue();
    } else {
        wake();
    }
}

void MessageThreadScheduler::wake() {
    if (wakePending_.exchange(true)) return;
    juce::MessageManager::callAsync([alive = std::weak_ptr<MessageThreadScheduler*>(alive_)] {
        if (const auto scheduler = alive.lock()) {
            // Cleared before the queue is read: a task posted from now on sends a message of its own.
            (*scheduler)->wakePending_ = false;
            (*scheduler)->runDueTasks();
        }
    });
}

void MessageThreadScheduler::timerCallback() {
    // JUCE's timer starts its next period as it fires.
    armedFor_ = now() + std::chrono::milliseconds(getTimerInterval());
    runDueTasks();
}

void MessageThreadScheduler::runDueTasks() {
    while (auto taken = queue().takeDue(now())) {
        taken->task();
        queue().finish(std::move(*taken), now());
    }
    armForNextDue();
}

void MessageThreadScheduler::armForNextDue() {
    const auto next = queue().nextDue();
    if (!next) {
        stopTimer();
        armedFor_.reset();
        return;
    }
    // A timer that fires when the task is due, or within its millisecond of rounding after, stays.
    constexpr auto rounding = std::chrono::milliseconds(1);
    if (isTimerRunning() && armedFor_ && *armedFor_ >= *next && *armedFor_ <= *next + rounding) return;
    const auto current = now();
    const auto wait = std::clamp<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(*next - current).count(), 1,
                                               1000 * 60 * 60);
    startTimer(static_cast<int>(wait));
    armedFor_ = current + std::chrono::milliseconds(wait);
}

} // namespace torvane
