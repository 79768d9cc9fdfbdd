/*
 * Asks the X server for the current focus at each call, keeping no state.
 */
#include "app/shell/KeyboardFocus.h"

#include <X11/Xlib.h>

#include "app/shell/X11Connection.h"

namespace torvane {

bool isKeyboardFocusUnowned() {
    Display* const x = x11Connection();
    if (x == nullptr) return false;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(x, &focus, &revertTo);
    // Under PointerRoot, keys follow the pointer, so no window owns them.
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(x);
}

} // namespace torvane
