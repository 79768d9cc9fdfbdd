#include "app/shell/WindowActivation.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

#include "ui/X11Connection.h"

namespace torvane {
namespace {

// The X server's time now: the time of its report of a change to a property of a window of our
// own, which comes before its answer to the sync (one round trip, as any question to it).
Time serverTimeNow(Display* x) {
    static const Window clock = [x] {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        return XCreateWindow(x, DefaultRootWindow(x), -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                             CWEventMask, &attributes);
    }();
    static const Atom stamp = XInternAtom(x, "_TORVANE_TIME_STAMP", False);
    XChangeProperty(x, clock, stamp, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XSync(x, False);
    XEvent event;
    return XCheckTypedWindowEvent(x, clock, PropertyNotify, &event) ? event.xproperty.time : CurrentTime;
}

std::optional<long> cardinal(Display* x, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<long> value;
    if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32 && count == 1) {
        value = static_cast<long>(*reinterpret_cast<const unsigned long*>(data) & 0xFFFFFFFFUL);
    }
    if (data != nullptr) XFree(data);
    return value;
}

// Whether the window is mapped (a popover under a dialog is unmapped until the dialog is done).
bool isMapped(Display* x, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

} // namespace

void activateWindow(unsigned long window, const std::vector<unsigned long>& over) {
    Display* const x = x11Connection();
    if (x == nullptr || window == 0) return;
    const Time now = serverTimeNow(x);
    if (windowManagersWindow() != 0) {
        // Onto the workspace shown first: Openbox and Metacity only mark a window on another one
        // that is asked to be activated.
        const auto shown = cardinal(x, DefaultRootWindow(x), "_NET_CURRENT_DESKTOP");
        const auto on = cardinal(x, window, "_NET_WM_DESKTOP");
        constexpr long everyWorkspace = 0xFFFFFFFF;
        if (shown && on && *on != *shown && *on != everyWorkspace) askWindowManager(window, "_NET_WM_DESKTOP", *shown, 1);
        askWindowManager(window, "_NET_ACTIVE_WINDOW", 1, static_cast<long>(now));
    } else {
        XMapRaised(x, window);
        Window focus = window;
        for (const auto above : over) {
            if (!isMapped(x, above)) continue;
            XRaiseWindow(x, above);
            focus = above;
        }
        XSetInputFocus(x, focus, RevertToParent, now);
    }
    XFlush(x);
}

} // namespace torvane
