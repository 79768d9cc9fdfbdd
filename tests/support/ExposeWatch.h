#pragma once

// Needs JUCE's X headers: JUCE_GUI_BASICS_INCLUDE_XHEADERS defined before JUCE is first included.
#include <gtest/gtest.h>  // before X's macros (None, Bool)
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace torvane::testing {

// Notes when the X server asks a window to be drawn again: another program's window on a shared
// display went from over it. The server sends an expose to every connection that asked for it, so a
// connection of its own sees the same exposes as the window's. A repaint such an expose brings is the
// server's, not the code's. Message thread.
class ExposeWatch {
public:
    explicit ExposeWatch(juce::Component& onDesktop) : display_(XOpenDisplay(nullptr)) {
        auto* peer = onDesktop.getPeer();
        if (display_ == nullptr || peer == nullptr) {
            ADD_FAILURE() << "no window to watch for exposes";
            return;
        }
        window_ = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()));
        XSelectInput(display_, window_, ExposureMask);
        XSync(display_, False);
    }
    ~ExposeWatch() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    ExposeWatch(const ExposeWatch&) = delete;
    ExposeWatch& operator=(const ExposeWatch&) = delete;

    // Whether the window was exposed since the last time this was asked (or since the watch began).
    bool exposedSinceAsked() {
        if (display_ == nullptr) return false;
        XSync(display_, False);
        bool exposed = false;
        XEvent event;
        while (XCheckWindowEvent(display_, window_, ExposureMask, &event)) exposed = true;
        return exposed;
    }

private:
    ::Display* display_ = nullptr;
    ::Window window_ = 0;
};

} // namespace torvane::testing
