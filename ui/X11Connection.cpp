/*
 * Sends every request through one connection held in a function-local static: a property read and
 * a client message, both on the root window. A failed opening is kept as well, so later calls find
 * null and give up without trying again. Outside Linux, nothing is asked or sent.
 */
#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/X11Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if defined(__linux__)
#include <X11/Xatom.h>
#endif

namespace torvane {

_XDisplay* x11Connection() {
#if defined(__linux__)
    // Through JUCE's own loading of the X library, which the plugins share without linking it.
    static ::Display* const connection = juce::X11Symbols::getInstance()->xOpenDisplay(nullptr);
    return connection;
#else
    return nullptr;
#endif
}

unsigned long windowManagersWindow() {
#if defined(__linux__)
    ::Display* const display = x11Connection();
    if (display == nullptr) return 0;
    auto* const x = juce::X11Symbols::getInstance();
    // False creates the atom if it does not exist yet. With True, a call made before any window
    // manager ran could leave None in this static for good.
    static const ::Atom check = x->xInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    ::Window window = None;
    if (x->xGetWindowProperty(display, x->xDefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &remaining, &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        // Xlib returns format 32 items as longs, so the value is read as a whole Window, eight
        // bytes on 64-bit Linux.
        window = *reinterpret_cast<::Window*>(data);
    }
    if (data != nullptr) x->xFree(data);
    return window;
#else
    return 0;
#endif
}

void askWindowManager(unsigned long window, const char* messageType, long first, long second, long third,
                      long fourth) {
#if defined(__linux__)
    ::Display* const display = x11Connection();
    if (display == nullptr) return;
    auto* const x = juce::X11Symbols::getInstance();
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = x->xInternAtom(display, messageType, False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = first;
    message.xclient.data.l[1] = second;
    message.xclient.data.l[2] = third;
    message.xclient.data.l[3] = fourth;
    // The masks pick the root window's listeners for these events, the window manager among them.
    // The fifth data item stays zero.
    x->xSendEvent(display, x->xDefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                  &message);
#else
    (void)window, (void)messageType, (void)first, (void)second, (void)third, (void)fourth;
#endif
}

} // namespace torvane
