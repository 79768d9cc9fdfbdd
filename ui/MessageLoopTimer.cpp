#include "ui/MessageLoopTimer.h"

#if defined(__linux__)

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <fcntl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace torvane {
namespace {

// A timer descriptor numbered above every descriptor the message loop serves now; -1 without one.
int timerDescriptorAboveTheLoops() {
    const int made = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (made < 0) return -1;
    const auto served = juce::LinuxEventLoopInternal::getRegisteredFds();
    const int highest = served.empty() ? -1 : *std::max_element(served.begin(), served.end());
    if (made > highest) return made;
    const int moved = ::fcntl(made, F_DUPFD_CLOEXEC, highest + 1);
    ::close(made);
    return moved;
}

} // namespace

MessageLoopTimer::~MessageLoopTimer() {
    if (descriptor_ < 0) return;
    juce::LinuxEventLoop::unregisterFdCallback(descriptor_);
    ::close(descriptor_);
}

void MessageLoopTimer::startTimer(int intervalMilliseconds) {
    if (!made_) {
        made_ = true;
        descriptor_ = timerDescriptorAboveTheLoops();
        if (descriptor_ >= 0) juce::LinuxEventLoop::registerFdCallback(descriptor_, [this](int) { fired(); });
    }
    interval_ = std::max(1, intervalMilliseconds);
    set(interval_);
}

void MessageLoopTimer::stopTimer() {
    if (interval_ == 0) return;
    interval_ = 0;
    set(0);
}

void MessageLoopTimer::set(int milliseconds) {
    if (descriptor_ < 0) return;
    ++descriptorSettings_;
    // Periodic: the kernel starts each next period as the last one ends. (Setting the descriptor
    // also forgets the firings not yet read.)
    itimerspec due{};
    due.it_value.tv_sec = milliseconds / 1000;
    due.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000L;
    due.it_interval = due.it_value;
    ::timerfd_settime(descriptor_, 0, &due, nullptr);
}

void MessageLoopTimer::fired() {
    std::uint64_t expirations = 0;
    // Nothing to read: the timer was started anew or stopped after it fired, before this call.
    if (::read(descriptor_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
    if (interval_ == 0) return;
    timerCallback();
}

} // namespace torvane

#endif
