#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace torvane {

#if defined(__linux__)

// A timer whose callbacks come from the message loop itself, with the calls of juce::Timer that
// the application's frame clock uses. A juce::Timer wakes JUCE's timer thread for every change of
// the timer and every firing, and the thread then posts a message to the message thread and waits
// for its answer: three or four thread switches for every display frame. Here the message loop
// polls a timer descriptor of the kernel beside its other descriptors: a firing wakes the message
// thread alone, and starting or stopping the timer wakes nothing. The callback itself comes, as a
// juce::Timer's does, as a message the firing posts (what the window system sent meanwhile is
// handled first, as before).
//
// As with juce::Timer: the callback comes every `interval` milliseconds, counted again from each
// callback (a late one does not bring the next one sooner) and from every start; starting a running
// timer starts its countdown anew. Message thread only; it needs JUCE's message loop to exist.
class MessageLoopTimer {
public:
    MessageLoopTimer();
    virtual ~MessageLoopTimer();
    MessageLoopTimer(const MessageLoopTimer&) = delete;
    MessageLoopTimer& operator=(const MessageLoopTimer&) = delete;

    virtual void timerCallback() = 0;

    void startTimer(int intervalMilliseconds);
    void stopTimer();
    bool isTimerRunning() const { return interval_ > 0; }
    int getTimerInterval() const { return interval_; }
    // Times the timer descriptor was set so far (each a system call).
    std::uint64_t descriptorSettings() const { return descriptorSettings_; }

private:
    class Callback;
    void fired();
    void called();
    void set(int milliseconds);

    int descriptor_ = -1;
    int interval_ = 0;
    // Posted at a firing, at most one at a time; it forgets the timer when the timer goes.
    juce::ReferenceCountedObjectPtr<Callback> callback_;
    bool posted_ = false;
    // Counts the starts and stops: a callback posted before the last of them is not called.
    std::uint64_t settings_ = 0;
    std::uint64_t postedAt_ = 0;
    std::uint64_t descriptorSettings_ = 0;
};

#else

using MessageLoopTimer = juce::Timer;

#endif

} // namespace torvane
