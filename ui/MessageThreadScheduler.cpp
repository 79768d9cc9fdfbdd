#include "ui/MessageThreadScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/time/ScheduledTaskQueue.h"
#include "ui/FrameClock.h"

namespace torvane {

MessageThreadScheduler::MessageThreadScheduler() : alive_(std::make_shared<MessageThreadScheduler*>(this)) {}

MessageThreadScheduler::~MessageThreadScheduler() {
    frames_ = {};
    stopTimer();
    queue().stop();
}

MonotonicTime MessageThreadScheduler::now() const { return std::chrono::steady_clock::now(); }

void MessageThreadScheduler::followFrames(juce::Component& component) {
    frames_ = juce::VBlankAttachment(&component, [this] { onFrame(); });
}

bool MessageThreadScheduler::followsFrames() const {
    const auto last = lastFrame_.load();
    return last != 0 && now().time_since_epoch() - Duration(last) < framePatience;
}

void MessageThreadScheduler::onFrame() {
    lastFrame_ = std::max<std::int64_t>(1, now().time_since_epoch().count());
    runDueTasks();
}

void MessageThreadScheduler::post(Task task) {
    QueueScheduler::post(std::move(task));
    // Looked at after the task is queued: should the frames stop meanwhile, a wake-up is sent.
    if (!followsFrames()) wake();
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
    } else if (!followsFrames()) {
        wake();
    }
}

void MessageThreadScheduler::wake() {
    if (wakePending_.exchange(true)) return;
    wakeMessages_.fetch_add(1, std::memory_order_relaxed);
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
    if (!watchingFrames_) armedFor_ = now() + std::chrono::milliseconds(getTimerInterval());
    runDueTasks();
}

void MessageThreadScheduler::runDueTasks() {
    bool ran = false;
    while (auto taken = queue().takeDue(now())) {
        taken->task();
        queue().finish(std::move(*taken), now());
        ran = true;
    }
    // What the tasks changed (a store's value, say) is looked at in the next display frame.
    if (ran) {
        if (auto* frames = FrameClock::running()) frames->stir();
    }
    armForNextDue();
}

void MessageThreadScheduler::armForNextDue() {
    if (followsFrames()) {
        // The frames run what becomes due; the timer, never set again while they come, only
        // notices when they stop.
        if (!watchingFrames_ || !isTimerRunning()) {
            watchingFrames_ = true;
            armedFor_.reset();
            startTimer(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(frameWatch).count()));
        }
        return;
    }
    if (watchingFrames_) {
        watchingFrames_ = false;
        stopTimer();
    }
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
