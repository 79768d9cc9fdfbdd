#pragma once

namespace torvane {

// Asks the window manager to keep a top-level window above the others, or to stop: the
// _NET_WM_STATE_ABOVE state of the window (an X11 window id). A shown window is sent the
// standard client message on the root window; a window not yet shown gets the state property,
// which the window manager reads when it maps it. The window itself is never re-created.
// Returns false where there is no X display.
bool setWindowKeptAbove(unsigned long window, bool above, bool isShown);

} // namespace torvane
