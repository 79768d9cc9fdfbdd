#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's own message pump, which runDispatchLoopUntil would need modal loops for.
namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace torvane::testing {

// Delivers posted messages, async updates and timers on this thread (the message thread) for the
// given time.
inline void runMessageLoop(int milliseconds) {
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end) {
        if (!juce::dispatchNextMessageOnSystemQueue(true)) {
            juce::Thread::sleep(1);
        }
    }
}

// Delivers messages as runMessageLoop does until the condition holds or the time is up; whether it
// holds.
inline bool runMessageLoopUntil(const std::function<bool()>& condition, int milliseconds) {
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (!condition()) {
        if (juce::Time::getMillisecondCounter() >= end) return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true)) juce::Thread::sleep(1);
    }
    return true;
}

// A mouse event at a point of the component, as the main mouse source would deliver it.
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position, int clicks,
                                     juce::ModifierKeys modifiers = {}) {
    static auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto time = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, modifiers, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, time, position, time,
                            clicks, false);
}

// The same at the centre of the component.
inline juce::MouseEvent mouseEventOn(juce::Component& component, int clicks, juce::ModifierKeys modifiers = {}) {
    return mouseEventAt(component, component.getLocalBounds().getCentre().toFloat(), clicks, modifiers);
}

// Base of view tests: JUCE's GUI support (message manager, desktop, look and feel) runs on the
// test thread, which is the message thread, for all tests of the suite.
class JuceGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initialiser_ = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { initialiser_.reset(); }

    static void runMessageLoop(int milliseconds) { testing::runMessageLoop(milliseconds); }

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser_;
};

} // namespace torvane::testing
