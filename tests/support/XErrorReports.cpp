#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // JUCE's connection, told from the test's own
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

// After GoogleTest's headers, which X's macros (None, Bool) would break.
#include "tests/support/XErrorReports.h"

namespace torvane::testing {

namespace {

bool installed = false;
XErrorHandler replaced = nullptr;
ExpectedXErrors* innermost = nullptr;

bool isJucesConnection(Display* display) {
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr && system->getDisplay() == display;
}

} // namespace

int reportXError(Display* display, XErrorEvent* error) {
    if (isJucesConnection(display)) return 0;
    for (auto* expected = innermost; expected != nullptr; expected = expected->outer_) {
        if (expected->display_ == display &&
            std::find(expected->codes_.begin(), expected->codes_.end(), error->error_code) != expected->codes_.end()) {
            ++expected->seen_;
            return 0;
        }
    }
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ADD_FAILURE() << "X error on the test's own connection: " << text << " (request " << static_cast<int>(error->request_code) << "."
                  << static_cast<int>(error->minor_code) << ", resource 0x" << std::hex << error->resourceid << std::dec << ")";
    return 0;
}

XErrorReports::XErrorReports() {
    installed = true;
    replaced = XSetErrorHandler(reportXError);
}

XErrorReports::~XErrorReports() {
    XSetErrorHandler(replaced);
    replaced = nullptr;
    installed = false;
}

ExpectedXErrors::ExpectedXErrors(Display* display, std::initializer_list<int> codes)
    : display_(display), codes_(codes), outer_(innermost) {
    // Expected only where the test's handler is in force; answers to earlier requests are not its.
    EXPECT_TRUE(installed) << "an expected X error with no XErrorReports to take it";
    XSync(display_, False);
    innermost = this;
}

ExpectedXErrors::~ExpectedXErrors() {
    XSync(display_, False);
    innermost = outer_;
}

int ExpectedXErrors::seen() {
    XSync(display_, False);
    return seen_;
}

} // namespace torvane::testing
