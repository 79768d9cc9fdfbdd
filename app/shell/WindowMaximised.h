#pragma once

namespace torvane {

// Takes a top-level window (an X11 window id) out of any maximised state a window manager put it in,
// before the window is given a size of its own. The application never maximises its window, but
// kwin marks a window it manages as maximised in a direction where the window fills the screen's
// work area (the fitted size of a wide layout, clamped to the screen), and keeps a maximised
// window at that size whatever size the window asks for later. Asks the window manager to drop
// _NET_WM_STATE_MAXIMIZED_HORZ and _VERT where the window has either, and waits until the X server
// has passed the request on, so that a resize asked for afterwards on any connection reaches the
// window manager after it. Nothing (no request, no wait) where the window is not maximised or there
// is no X display.
void dropMaximisedState(unsigned long window);

} // namespace torvane
