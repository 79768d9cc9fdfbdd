#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/JuceGuiTest.h"
#include "ui/MessageLoopTimer.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

class CountingTimer final : public MessageLoopTimer {
public:
    ~CountingTimer() override { stopTimer(); }
    void timerCallback() override {
        ++calls;
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        if (onCall) onCall();
    }
    int calls = 0;
    bool onMessageThread = true;
    std::function<void()> onCall;
};

using MessageLoopTimerTest = testing::JuceGuiTest;

TEST_F(MessageLoopTimerTest, RepeatsOnTheMessageThreadNeverSoonerThanItsIntervalUntilStopped) {
    CountingTimer timer;
    timer.onCall = [&] {
        if (timer.calls == 3) timer.stopTimer();
    };
    timer.startTimer(30);
    EXPECT_TRUE(timer.isTimerRunning());
    EXPECT_EQ(timer.getTimerInterval(), 30);
    const auto start = std::chrono::steady_clock::now();
    while (timer.calls < 3 && std::chrono::steady_clock::now() - start < 5s) runMessageLoop(5);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(timer.calls, 3);
    EXPECT_GE(took, 90ms) << "three periods came sooner than the interval allows";
    EXPECT_TRUE(timer.onMessageThread);
    EXPECT_FALSE(timer.isTimerRunning());
    runMessageLoop(100);
    EXPECT_EQ(timer.calls, 3) << "a stopped timer fired";
}

// What expired while the message thread was busy is forgotten by a stop, and by a start, which
// counts its interval from the start.
TEST_F(MessageLoopTimerTest, AStopOrAStartForgetsAnExpiryNotYetCalledBack) {
    CountingTimer timer;
    timer.startTimer(5);
    std::this_thread::sleep_for(30ms);
    timer.stopTimer();
    runMessageLoop(60);
    EXPECT_EQ(timer.calls, 0) << "a stopped timer called back for an earlier expiry";

    timer.startTimer(5);
    std::this_thread::sleep_for(30ms);
    timer.startTimer(300);
    runMessageLoop(100);
    EXPECT_EQ(timer.calls, 0) << "a timer started again called back before its new interval";
    for (int waited = 0; waited < 5000 && timer.calls == 0; waited += 10) runMessageLoop(10);
    EXPECT_EQ(timer.calls, 1);
}

// A steady period is the kernel's: callbacks follow one another without the timer being set again.
TEST_F(MessageLoopTimerTest, ASteadyPeriodSetsTheDescriptorOnce) {
    CountingTimer timer;
    timer.startTimer(10);
    const auto start = std::chrono::steady_clock::now();
    while (timer.calls < 5 && std::chrono::steady_clock::now() - start < 5s) runMessageLoop(5);
    // A turn of the loop held back on a busy machine may take two callbacks at once.
    ASSERT_GE(timer.calls, 5);
    EXPECT_EQ(timer.descriptorSettings(), 1u);
}

// What another descriptor of the loop brought in the same wake is handled before the callback,
// as before a posted one: also where the kernel would number the timer's descriptor below it.
TEST_F(MessageLoopTimerTest, CallsBackAfterTheLoopsOtherDescriptorsReadyInTheSameWake) {
    const int lowSlot = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowSlot, 0);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
    std::string order;
    juce::LinuxEventLoop::registerFdCallback(pipe[0], [&](int fd) {
        char byte = 0;
        while (::read(fd, &byte, 1) == 1) order += 'w';
    });
    ::close(lowSlot);  // the lowest free number, below the pipe's

    CountingTimer timer;
    timer.onCall = [&] {
        order += 't';
        timer.stopTimer();
    };
    timer.startTimer(5);
    const char byte = 1;
    ASSERT_EQ(::write(pipe[1], &byte, 1), 1);
    std::this_thread::sleep_for(30ms);  // both are ready as the loop looks
    for (int waited = 0; waited < 2000 && timer.calls == 0; waited += 5) runMessageLoop(5);
    EXPECT_EQ(order, "wt");

    juce::LinuxEventLoop::unregisterFdCallback(pipe[0]);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

} // namespace
} // namespace torvane
