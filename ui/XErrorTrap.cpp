/*
 * Swaps Xlib's error handler for one that sets a flag. Xlib passes a handler no data of the
 * caller's, so the display, flag and replaced handler are file-wide variables, which a second trap
 * would overwrite. Outside Linux, no error is ever reported.
 */
#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/XErrorTrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace torvane {

#if defined(__linux__)

namespace {

::Display* trappedDisplay = nullptr;
bool errorCaught = false;
XErrorHandler replacedHandler = nullptr;

int noteError(::Display* display, XErrorEvent* error) {
    if (display == trappedDisplay) {
        errorCaught = true;
        return 0;
    }
    return replacedHandler != nullptr ? replacedHandler(display, error) : 0;
}

} // namespace

ScopedXErrorTrap::ScopedXErrorTrap(_XDisplay* display) : display_(display) {
    auto* x = juce::X11Symbols::getInstance();
    // The answers to earlier requests go to the handler they were sent under.
    x->xSync(display_, False);
    trappedDisplay = display_;
    errorCaught = false;
    replacedHandler = x->xSetErrorHandler(noteError);
}

ScopedXErrorTrap::~ScopedXErrorTrap() {
    auto* x = juce::X11Symbols::getInstance();
    // Errors still on their way must arrive while noteError is installed; restored earlier, the
    // old handler would receive them.
    x->xSync(display_, False);
    x->xSetErrorHandler(replacedHandler);
    trappedDisplay = nullptr;
    replacedHandler = nullptr;
}

bool ScopedXErrorTrap::caughtError() {
    // Errors arrive asynchronously, so without this round trip the flag could still be false for a
    // request that failed.
    juce::X11Symbols::getInstance()->xSync(display_, False);
    return std::exchange(errorCaught, false);
}

#else

ScopedXErrorTrap::ScopedXErrorTrap(_XDisplay* display) : display_(display) {}
ScopedXErrorTrap::~ScopedXErrorTrap() = default;
bool ScopedXErrorTrap::caughtError() { return false; }

#endif

} // namespace torvane
