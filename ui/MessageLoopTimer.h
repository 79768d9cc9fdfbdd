#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace torvane {

#if defined(__linux__)

// A timer whose callbacks come from the message loop itself, with the calls of juce::Timer that
// the application's frame clock uses. A juce::Timer wakes JUCE's timer thread for every change of
// the timer and every firing, and the thread then posts a message to the message thread and waits
// for its answer: three or four thread switches for every display frame. Here the message loop
// polls a periodic timer descriptor of the kernel beside its other descriptors, and calls back as it
// finds the descriptor ready: a firing wakes the message thread alone, with no message posted and
// taken, and neither a steady period nor starting or stopping the timer wakes anything.
//
// The descriptor is made at the first start, numbered above every descriptor the loop serves by
// then (the window system's connection among them): the loop calls the descriptors it finds ready
// in the order of their numbers, so what the window system sent in the same wake is handled
// before the callback, as it would be before a posted one. Messages the callback posts are taken
// after it returns, at the loop's next look.
//
// The callback comes every `interval` milliseconds, counted from the start (the kernel's period: a
// late callback does not put the next one off); firings missed while the thread was busy come as
// one callback. Starting a running timer starts its countdown anew; a stop or a start forgets a
// firing not yet called back. Message thread only; it needs JUCE's message loop to exist.
class MessageLoopTimer {
public:
    MessageLoopTimer() = default;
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
    void fired();
    void set(int milliseconds);

    int descriptor_ = -1;
    bool made_ = false;
    int interval_ = 0;
    std::uint64_t descriptorSettings_ = 0;
};

#else

using MessageLoopTimer = juce::Timer;

#endif

} // namespace torvane
