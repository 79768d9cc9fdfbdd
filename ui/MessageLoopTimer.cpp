#include "ui/MessageLoopTimer.h"

#if defined(__linux__)

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace torvane {

class MessageLoopTimer::Callback final : public juce::MessageManager::MessageBase {
public:
    explicit Callback(MessageLoopTimer* timer) : timer_(timer) {}
    void messageCallback() override {
        if (timer_ != nullptr) timer_->called();
    }
    MessageLoopTimer* timer_;
};

MessageLoopTimer::MessageLoopTimer()
    : descriptor_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), callback_(new Callback(this)) {
    if (descriptor_ >= 0) juce::LinuxEventLoop::registerFdCallback(descriptor_, [this](int) { fired(); });
}

MessageLoopTimer::~MessageLoopTimer() {
    callback_->timer_ = nullptr;
    if (descriptor_ < 0) return;
    juce::LinuxEventLoop::unregisterFdCallback(descriptor_);
    ::close(descriptor_);
}

void MessageLoopTimer::startTimer(int intervalMilliseconds) {
    ++settings_;
    interval_ = std::max(1, intervalMilliseconds);
    set(interval_);
}

void MessageLoopTimer::stopTimer() {
    if (interval_ == 0) return;
    ++settings_;
    interval_ = 0;
    set(0);
}

void MessageLoopTimer::set(int milliseconds) {
    if (descriptor_ < 0) return;
    ++descriptorSettings_;
    itimerspec due{};
    due.it_value.tv_sec = milliseconds / 1000;
    due.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000L;
    ::timerfd_settime(descriptor_, 0, &due, nullptr);
}

void MessageLoopTimer::fired() {
    std::uint64_t expirations = 0;
    // Nothing to read: the timer was started anew or stopped after it fired, before this callback.
    if (::read(descriptor_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
    if (interval_ == 0) return;
    // A callback still on its way (posted before a restart) now stands for this firing.
    postedAt_ = settings_;
    if (posted_) return;
    posted_ = true;
    if (!callback_->post()) posted_ = false;
}

void MessageLoopTimer::called() {
    posted_ = false;
    // Started anew or stopped since it fired.
    if (postedAt_ != settings_ || interval_ == 0) return;
    // The next period counts from now, as juce::Timer's does.
    set(interval_);
    timerCallback();
}

} // namespace torvane

#endif
