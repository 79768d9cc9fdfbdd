#pragma once

#include <vector>

namespace torvane {

// Brings a top-level window of the application (an X11 window id) to the user, as a second start
// of the application does: restored where it was minimised, onto the workspace shown, in front and
// with the keyboard. Under a window manager it asks that (a request from an application, stamped
// with the server's time now, as the user just asked); without one it raises the window and gives
// it the keyboard itself. The windows `over` it (its open dialogs and popovers, the lowest first)
// come up with it, in front of it, and the top one shown takes the keyboard: a window manager keeps
// a dialog in front of its window itself; without one they are raised here. Nothing where there is
// no X display. Message thread only.
void activateWindow(unsigned long window, const std::vector<unsigned long>& over = {});

} // namespace torvane
