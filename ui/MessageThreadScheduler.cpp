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
    if (auto* clock = FrameClock::running()) {
        frameRequest_ = clock->request();
        // Every frame, whether or not the component shows: nothing else runs the tasks.
        frames_ = FrameAttachment(nullptr, [this] { onFrame(); });
    } else {
        frames_ = FrameAttachment(&component, [this] { onFrame(); });
    }
}

bool MessageThreadScheduler::clockRuns() const {
    return frameRequest_ != nullptr && frameRequest_->isOpen() && FrameClock::running() != nullptr;
}

std::uint64_t MessageThreadScheduler::wakeMessages() const {
    return wakeMessages_.load(std::memory_order_relaxed) + (frameRequest_ ? frameRequest_->messages() : 0);
}

bool MessageThreadScheduler::followsFrames() const {
    if (frameRequest_) return frameRequest_->isOpen();
    if (framesHandedIn_.load()) return true;
    const auto last = lastFrame_.load();
    return last != 0 && now().time_since_epoch() - Duration(last) < framePatience;
}

void MessageThreadScheduler::onFrame() {
    lastFrame_ = std::max<std::int64_t>(1, now().time_since_epoch().count());
    inFrame_ = true;
    runDueTasks();
    inFrame_ = false;
}

void MessageThreadScheduler::takeFrame() {
    framesHandedIn_ = true;
    onFrame();
}

void MessageThreadScheduler::framesStopped() {
    framesHandedIn_ = false;
    lastFrame_ = 0;
    armForNextDue();
}

void MessageThreadScheduler::post(Task task) {
    QueueScheduler::post(std::move(task));
    askForTheTasks();
}

void MessageThreadScheduler::askForTheTasks() {
    if (frameRequest_) {
        // The clock's next frame runs them; once it has gone, a message.
        if (!frameRequest_->ask()) wake();
        return;
    }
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
    } else {
        // From another thread (or without a delay): the message thread looks at the queue, and
        // sets the timer or asks for the frame at which the task is due.
        askForTheTasks();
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
    // What the tasks changed (a store's value, say) is looked at in the next frame of the clock
    // followed; in a frame, the views look at it after this. (Views on a scheduler that does not
    // follow the clock, a plugin's, hear of changes and ask for their frames themselves.)
    if (ran && !inFrame_ && clockRuns()) FrameClock::running()->stir();
    armForNextDue();
}

void MessageThreadScheduler::armForNextDue() {
    if (clockRuns()) {
        stopTimer();
        watchingFrames_ = false;
        armedFor_.reset();
        // The clock's timers count whole milliseconds and may fire a little early: the frame is
        // asked for just after the task is due, so that it finds the task due.
        if (const auto next = queue().nextDue()) {
            FrameClock::running()->frameAt(*next + std::chrono::milliseconds(1));
        }
        return;
    }
    if (framesHandedIn_.load()) {
        // Only the frames handed in run the tasks: no timer, not even one watching them.
        if (isTimerRunning()) stopTimer();
        watchingFrames_ = false;
        armedFor_.reset();
        return;
    }
    if (followsFrames()) {
        // The frames run what becomes due; the timer, never set again while they come, only
        // notices when they stop.
        if (!watchingFrames_ || !isTimerRunning()) {
            watchingFrames_ = true;
            armedFor_.reset();
            setTimer(frameWatch);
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
    setTimer(std::chrono::milliseconds(wait));
    armedFor_ = current + std::chrono::milliseconds(wait);
}

void MessageThreadScheduler::setTimer(Duration interval) {
    ++timerSettings_;
    startTimer(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(interval).count()));
}

} // namespace torvane
