/*
 * Reads the window's _NET_WM_STATE list and, where either maximised atom is in it, sends one
 * request to drop both, then syncs. The property itself is only read here; changing it is left to
 * the window manager.
 */
#include "app/shell/WindowMaximised.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "ui/X11Connection.h"

namespace torvane {

void dropMaximisedState(unsigned long window) {
    Display* const x = x11Connection();
    if (x == nullptr || window == 0) return;
    static const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    static const Atom horizontally = XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    static const Atom vertically = XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool maximised = false;
    if (XGetWindowProperty(x, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (type == XA_ATOM && format == 32) {
            // Xlib hands over format 32 items as unsigned longs, even where a long has 64 bits,
            // hence the cast.
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) maximised = maximised || atoms[i] == horizontally || atoms[i] == vertically;
        }
        XFree(data);
    }
    if (!maximised) return;
    constexpr long remove = 0;
    constexpr long fromAnApplication = 1;
    // One message can name two states, so both directions go together, even if only one of them is
    // set.
    askWindowManager(window, "_NET_WM_STATE", remove, static_cast<long>(horizontally), static_cast<long>(vertically),
                     fromAnApplication);
    // The resize that follows goes on JUCE's connection: the window manager must get this first.
    XSync(x, False);
}

} // namespace torvane
