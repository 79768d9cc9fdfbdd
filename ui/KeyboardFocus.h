#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// Which window holds the X keyboard focus, as far as this application is concerned.
enum class KeyboardFocusHolder {
    // No window: the focused window closed and no window manager handed the focus on.
    noWindow,
    // The window manager's own window, where it parks the focus for no client (Openbox does, after a
    // menu's window went).
    windowManager,
    // One of this application's windows (or there is no X display to ask).
    thisApplication,
    // A window of another application.
    anotherApplication,
};

// Asks the X server. Message thread only.
KeyboardFocusHolder keyboardFocusHolder();

// Whether the X server gives the keyboard to the window of this peer now. False where there is no X
// display.
bool holdsKeyboardFocus(const juce::ComponentPeer& peer);

// Whether no window holds the keyboard focus. False where there is no X display.
inline bool isKeyboardFocusUnowned() { return keyboardFocusHolder() == KeyboardFocusHolder::noWindow; }

} // namespace torvane
