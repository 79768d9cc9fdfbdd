// Swaps Xlib's process-wide error handler for one that sorts errors by connection, for as long as
// an XErrorReports object lives. The constructor keeps the former handler in a single file-level
// variable and the destructor reinstalls it, so a second live object would overwrite the first
// one's saved handler.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // JUCE's connection, told from the test's own
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// After GoogleTest's headers, which X's macros (None, Bool) would break.
#include "tests/support/XErrorReports.h"

namespace torvane::testing {

namespace {

XErrorHandler replaced = nullptr;

// Asks for the window system without creating it, so handling an error never starts one. While
// none exists, the connection counts as the test's own.
bool isJucesConnection(Display* display) {
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr && system->getDisplay() == display;
}

int reportXError(Display* display, XErrorEvent* error) {
    if (isJucesConnection(display)) return 0;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ADD_FAILURE() << "X error on the test's own connection: " << text << " (request " << static_cast<int>(error->request_code) << "."
                  << static_cast<int>(error->minor_code) << ", resource 0x" << std::hex << error->resourceid << std::dec << ")";
    return 0;
}

} // namespace

XErrorReports::XErrorReports() {
    replaced = XSetErrorHandler(reportXError);
}

XErrorReports::~XErrorReports() {
    XSetErrorHandler(replaced);
    replaced = nullptr;
}

} // namespace torvane::testing
