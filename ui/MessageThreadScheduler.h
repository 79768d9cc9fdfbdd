#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/time/QueueScheduler.h"
#include "ui/FrameClock.h"

namespace torvane {

// The scheduler of JUCE's message thread (the application's main thread, a plugin's message
// thread), on the steady clock. Tasks may be posted from any
// thread; they run on JUCE's message thread, woken by a posted message or by a timer set for the
// next due task. However many tasks are posted, one wake-up message is on its way at a time, and the
// timer is set again only when it would fire at another time than the next task is due: each message
// and each change of the timer wakes a thread. Create and destroy it on the message thread; tasks
// still waiting are dropped.
//
// Where it follows a window's display frames (followFrames), the frames run what is due while they
// come: a task then waits for the next frame (at most one frame, when nothing a view shows moves
// any later, since the window paints at its frames) instead of waking the message thread and JUCE's
// timer thread with a message or a timer of its own. Should the frames stop coming, posts wake the
// message thread again and the timer is set for the next due task, as without frames.
//
// Where a FrameClock runs (the application), its frames come only when something asks for them: a
// post from any thread asks the clock for the next frame through its thread-safe Request (free while
// frames follow one another, else one message to the message thread), and the frame runs what is
// due before the views look at what changed; a delayed task asks for the frame at which it is due.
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

    // Message thread, before any other thread posts: the display frames of the component's window
    // run the due tasks from now on, while the component is on a window that shows them (every
    // frame of the running FrameClock, where there is one). The component outlives the scheduler.
    void followFrames(juce::Component& component);
    // Message thread: a frame handed in from elsewhere (a plugin host's idle call, which drives the
    // editor's window) came: runs what is due. From the first such frame until framesStopped, tasks
    // wait for the next one, as they do for a followed window's frames, and no timer is set at all:
    // the host that hands the frames in dispatches the message thread's messages (a timer's among
    // them) only in those calls anyway.
    void takeFrame();
    // Message thread: the frames handed in stop now (the editor that took them closes): the timer
    // takes over at once.
    void framesStopped();
    // Display frames came lately (or the FrameClock followed is there): tasks wait for the next
    // one. Any thread.
    bool followsFrames() const;
    // How many wake-up messages were sent so far, by the scheduler or, for its posts, by the frame
    // clock it follows. Any thread.
    std::uint64_t wakeMessages() const;
    // How many times the scheduler set its timer so far (each wakes JUCE's timer thread). Message
    // thread.
    std::uint64_t timerSettings() const { return timerSettings_; }
    // Whether the scheduler's timer runs (for the next task, or watching the frames). Message thread.
    bool timerRuns() const { return isTimerRunning(); }

    // Frames that have not come for this long are taken to have stopped.
    static constexpr Duration framePatience = std::chrono::milliseconds(100);
    // While frames come, the timer only looks this often whether they still do.
    static constexpr Duration frameWatch = std::chrono::seconds(1);

private:
    // Any thread: has the message thread look at the queue soon.
    void wake();
    // Any thread: after a post, the next frame or a message runs what is due.
    void askForTheTasks();
    // Any thread: a task waits `delay`; from the message thread the timer is set for it directly.
    void scheduled(Duration delay);
    // Message thread: runs what is due, then sets the timer for what comes next.
    void runDueTasks();
    // Message thread: the timer fires when the next task is due, or stops when none waits; while
    // frames come it only watches them.
    void armForNextDue();
    void timerCallback() override;
    void setTimer(Duration interval);
    void onFrame();
    // The running FrameClock's frames run the tasks (it has not gone).
    bool clockRuns() const;

    // Expires with the scheduler; wake-up messages check it first.
    std::shared_ptr<MessageThreadScheduler*> alive_;
    std::atomic<bool> wakePending_{false};
    std::atomic<std::uint64_t> wakeMessages_{0};
    std::uint64_t timerSettings_ = 0;
    // When the running timer fires next (message thread); none while it watches the frames.
    std::optional<MonotonicTime> armedFor_;
    bool watchingFrames_ = false;
    bool inFrame_ = false;
    // Frames are handed in (takeFrame) until framesStopped. Any thread reads it.
    std::atomic<bool> framesHandedIn_{false};
    // The steady clock's count at the last frame; zero before the first.
    std::atomic<std::int64_t> lastFrame_{0};
    FrameAttachment frames_;
    // Where a FrameClock's frames run the tasks: the way to ask it for one from any thread.
    std::shared_ptr<FrameClock::Request> frameRequest_;
};

} // namespace torvane
