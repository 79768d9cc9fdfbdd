#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "platform/time/Scheduler.h"

namespace torvane {

// Brings the keyboard back to a window once a menu, pop-up or dialog of the application that held it
// has closed, then runs one step, once (a field of the window takes the keyboard, say).
//
// With the closing window gone, the X server leaves the keyboard with no window, or a window manager
// hands it on, and no component of a window without the keyboard can take it. So the step waits
// until the window has the keyboard as JUCE sees it: what takes the keyboard in the step then keeps
// it.
class KeyboardReturn final : private juce::FocusChangeListener {
public:
    explicit KeyboardReturn(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~KeyboardReturn() override;
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

    // Where the keyboard is with no window, with the window manager's own or with another of the
    // application's windows, `component`'s window asks for it, and `whenBack` runs once a component of
    // that window has it, or once the server gives it to the window where a window manager hands it
    // back without a word (two seconds at most). Where the window has it, or the user gave it to
    // another application meanwhile (which keeps it), `whenBack` runs at once. Should the window go
    // meanwhile, the wait ends and `whenBack` never runs. A call replaces one still waiting.
    void afterClosing(juce::Component& component, std::function<void()> whenBack);
    // Drops a wait in progress: its step never runs.
    void cancel();

private:
    void globalFocusChanged(juce::Component* focused) override;
    void poll();
    void finish();

    Scheduler& scheduler_;
    juce::Component::SafePointer<juce::Component> window_;
    std::function<void()> whenBack_;
    ScopedTask poll_;
    int polls_ = 0;
    bool serverGaveIt_ = false;
};

} // namespace torvane
