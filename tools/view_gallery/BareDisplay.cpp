/*
 * Creates a fixed set of window manager atoms on an X connection that is opened once and never
 * closed.
 */
#include "tools/view_gallery/BareDisplay.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace torvane {

void internWindowManagerAtoms() {
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                             "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                             "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                             "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS"}) {
        // False asks the server to create the atom when it is absent; True would only look it up
        // and leave a bare server unchanged.
        XInternAtom(display, name, False);
    }
    XFlush(display);
}

} // namespace torvane
