#pragma once

struct _XDisplay;

namespace torvane {

// The application's own connection to the X server, apart from the one JUCE draws on, for asking
// the window manager and the server about its windows (a question on JUCE's connection reads the
// events waiting there, which JUCE then leaves unhandled until the next one comes). Opened on first
// use and kept for the life of the process; none where there is no X display.
_XDisplay* x11Connection();

// The window a running window manager names as its own (_NET_SUPPORTING_WM_CHECK on the root
// window); 0 without one or without an X display.
unsigned long windowManagersWindow();

// Asks the window manager to change something of a top-level window: the client message of the
// given type (an atom's name) about the window, with its data, sent to the root window. Sent at
// the next flush of the connection. Nothing where there is no X display.
void askWindowManager(unsigned long window, const char* messageType, long first, long second = 0, long third = 0,
                      long fourth = 0);

} // namespace torvane
