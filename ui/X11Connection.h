#pragma once

struct _XDisplay;

namespace torvane {

// The application's own connection to the X server, apart from the one JUCE draws on, for asking
// the window manager and the server about its windows (a question on JUCE's connection reads the
// events waiting there, which JUCE then leaves unhandled until the next one comes). Opened on first
// use and kept for the life of the process; none where there is no X display.
_XDisplay* x11Connection();

} // namespace torvane
