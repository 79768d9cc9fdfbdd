#include "app/shell/WindowPinning.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace torvane {
namespace {

// A connection of our own: the state change goes through the X server to the window manager,
// whatever connection JUCE draws on.
Display* display() {
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

} // namespace

bool setWindowKeptAbove(unsigned long window, bool above, bool isShown) {
    Display* const x = display();
    if (x == nullptr || window == 0) return false;
    const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    const Atom keepAbove = XInternAtom(x, "_NET_WM_STATE_ABOVE", False);
    if (isShown) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = state;
        message.xclient.format = 32;
        message.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
        message.xclient.data.l[1] = static_cast<long>(keepAbove);
        message.xclient.data.l[2] = 0;
        message.xclient.data.l[3] = 1;  // a normal application
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else if (above) {
        XChangeProperty(x, window, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&keepAbove), 1);
    } else {
        XDeleteProperty(x, window, state);
    }
    XFlush(x);
    return true;
}

} // namespace torvane
