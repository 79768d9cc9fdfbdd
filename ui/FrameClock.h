#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/MessageLoopTimer.h"
#include "ui/RepaintWatch.h"

namespace torvane {

// The display frames of every window of the application, paced at the displays' rate and taken only
// when something may have changed. JUCE 7's Linux windows each run a frame timer at the display's
// rate that hands their repaints on and calls their frame listeners, and so wake the application
// 60 times a second with nothing to paint; where a FrameClock runs, those timers are switched off
// (ui/DisplayRefreshRate) and this clock does their work: at a frame it calls its attachments (in
// the order they came), then paints what every window was asked to repaint. A frame comes, at the
// earliest one display frame after the last, once anything was asked to repaint in a window, once
// the X server sent something (an expose, a pointer move, a paint completed), once another thread
// asked for one through the clock's Request (the message-thread scheduler, for what it was posted),
// or at the time an attachment asked for one; otherwise none. Made on the message thread before the
// windows it serves; one at a time.
class FrameClock final : private MessageLoopTimer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The way to the clock from any thread. While frames follow one another, asking costs an atomic
    // operation and the next frame answers; else it sends the message thread one message, however
    // many threads ask before it arrives. It outlives the clock: once the clock is gone, asking
    // answers false.
    class Request {
    public:
        // Any thread: the next frame comes (at the display's pace). False once the clock is gone.
        bool ask();
        // The clock is still there. Any thread.
        bool isOpen() const { return (state_.load() & closed) == 0; }
        // The clock, while it is there. Message thread.
        FrameClock* clock() const { return clock_; }
        // Messages sent to the message thread so far. Any thread.
        std::uint64_t messages() const { return messages_.load(std::memory_order_relaxed); }

    private:
        friend class FrameClock;
        static constexpr unsigned asked = 1;
        // The clock's timer fires within a display frame and looks at `asked` before it stops.
        static constexpr unsigned pacing = 2;
        static constexpr unsigned closed = 4;

        std::atomic<unsigned> state_{0};
        std::atomic<std::uint64_t> messages_{0};
        FrameClock* clock_ = nullptr; // message thread
        std::weak_ptr<Request> self_;
    };

    FrameClock();
    ~FrameClock() override;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // The clock of this application, if one runs (message thread).
    static FrameClock* running();

    // Something may need a frame: one comes at the display's pace.
    void stir();
    // A frame at `when` (or soon after), for an attachment that changes with time.
    void frameAt(TimePoint when);

    // Any thread may ask for frames through this.
    std::shared_ptr<Request> request() const { return request_; }

    // Called at every frame while `component` is on screen (at every frame at all, without one),
    // until detached.
    std::uint64_t attach(juce::Component* component, std::function<void()> callback);
    void detach(std::uint64_t id);

    // Frames taken so far.
    std::uint64_t frames() const { return frames_; }
    // Times the clock's timer was set so far, and times it sent what waited to the X server.
    std::uint64_t timerSettings() const;
    std::uint64_t flushes() const { return flushes_; }
    // Whether a frame is on its way (the clock's timer runs); none while nothing asks.
    bool isTicking() const { return isTimerRunning(); }

private:
    struct Attachment {
        std::uint64_t id;
        bool onScreenOnly;
        juce::Component::SafePointer<juce::Component> component;
        std::function<void()> callback;
    };

    void timerCallback() override;
    bool asked() const { return (request_->state_.load() & Request::asked) != 0; }
    void arm();
    // The timer, when it runs, fires within a display frame: askers need send no message.
    void pace(bool pacing);
    void watchWindows();
    // Sends what the windows painted to the X server.
    void sendPictures();
    void listenToTheServer();
    void heardFromTheServer();
    // Pictures painted into the windows that the server has not yet said it took.
    int picturesOnTheirWay() const;

    std::shared_ptr<Request> request_;
    std::chrono::nanoseconds frameInterval_;
    std::vector<Attachment> attachments_;
    std::uint64_t nextId_ = 1;
    std::vector<RepaintWatch> windows_;
    bool stirred_ = false;
    bool callingAttachments_ = false;
    // A frame runs: what it asks for sets the timer once, as it ends.
    bool framing_ = false;
    std::optional<TimePoint> wanted_;
    std::optional<TimePoint> frameBy_;
    int picturesOnTheirWay_ = 0;
    std::optional<TimePoint> armedFor_;
    TimePoint lastFrame_{};
    std::uint64_t frames_ = 0;
    std::uint64_t flushes_ = 0;
    int serverEvents_ = -1;
};

// Paints what a window was asked to repaint, unless its last picture is still on its way to the X
// server (shared memory), as JUCE's own frame timer does: false then, and the window is looked at
// again at a later frame. Message thread.
bool paintWhatWaits(juce::ComponentPeer& peer);
// The same for every window of the process; false when any was left for a later frame.
bool paintWhatWaitsInEveryWindow();

// A frame callback for a component, as juce::VBlankAttachment: from the running FrameClock where
// there is one (the application), else from JUCE's own frame timer (a plugin's editor). Message
// thread only.
class FrameAttachment {
public:
    FrameAttachment() = default;
    // Without a component: at every frame of the running FrameClock (none where none runs).
    FrameAttachment(juce::Component* component, std::function<void()> callback);
    ~FrameAttachment();
    FrameAttachment(FrameAttachment&& other) noexcept;
    FrameAttachment& operator=(FrameAttachment&& other) noexcept;
    FrameAttachment(const FrameAttachment&) = delete;
    FrameAttachment& operator=(const FrameAttachment&) = delete;

    bool isEmpty() { return id_ == 0 && vblank_.isEmpty(); }
    // The callback is wanted at the next frame, though nothing else happens by then.
    void wantNextFrame();
    // The callback is wanted again at `when`, though nothing else happens by then. JUCE's timer
    // calls it at every frame anyway.
    void wantFrameAt(FrameClock::TimePoint when);

private:
    FrameClock* attachedClock() const;
    void release();

    std::shared_ptr<FrameClock::Request> clock_;
    std::uint64_t id_ = 0;
    juce::VBlankAttachment vblank_;
};

} // namespace torvane
