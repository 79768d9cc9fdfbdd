#include "app/shell/WindowPinning.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "ui/X11Connection.h"

namespace torvane {
namespace {

// One connection for the process, so the atoms are looked up once.
Atom netWmState(Display* x) {
    static const Atom atom = XInternAtom(x, "_NET_WM_STATE", False);
    return atom;
}
Atom keepAbove(Display* x) {
    static const Atom atom = XInternAtom(x, "_NET_WM_STATE_ABOVE", False);
    return atom;
}

} // namespace

bool WindowPinning::readState() {
    Display* const x = x11Connection();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool above = false;
    if (XGetWindowProperty(x, window_, netWmState(x), 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data) ==
            Success &&
        data != nullptr) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i) above = above || atoms[i] == keepAbove(x);
        }
        XFree(data);
    }
    return above;
}

bool WindowPinning::update(unsigned long window, bool above, const std::function<bool()>& isShown) {
    Display* const x = x11Connection();
    if (x == nullptr || window == 0) return false;
    if (window != window_) {
        window_ = window;
        actual_.reset();
        requested_.reset();
        XSelectInput(x, window, PropertyChangeMask);
    }
    above_ = above;
    // What the server reported since the last update: a change of the state means reading it again.
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == PropertyNotify && event.xproperty.window == window_ && event.xproperty.atom == netWmState(x)) {
            actual_.reset();
            requested_.reset();
        }
    }
    if (!actual_) actual_ = readState();
    if (*actual_ == above || requested_ == above) return true;
    requested_ = above;
    if (isShown()) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = netWmState(x);
        message.xclient.format = 32;
        message.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
        message.xclient.data.l[1] = static_cast<long>(keepAbove(x));
        message.xclient.data.l[2] = 0;
        message.xclient.data.l[3] = 1;  // a normal application
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else if (above) {
        const Atom state = keepAbove(x);
        XChangeProperty(x, window, netWmState(x), XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&state), 1);
    } else {
        XDeleteProperty(x, window, netWmState(x));
    }
    XFlush(x);
    return true;
}

} // namespace torvane
