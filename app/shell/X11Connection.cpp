/*
 * Opens the default display once, at the first call; a failure stays null.
 */
#include "app/shell/X11Connection.h"

#include <X11/Xlib.h>

namespace torvane {

_XDisplay* x11Connection() {
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

} // namespace torvane
