#pragma once

#include <X11/Xlib.h>

#include <initializer_list>
#include <vector>

namespace torvane::testing {

// The X error handling of a test process whose windows JUCE makes, and which asks the X server
// about them on connections of its own. On JUCE's connection errors are ignored, as JUCE's own
// handler ignores them in the application (a window manager may destroy a frame that JUCE is still
// asking about); outside an application JUCE installs none, and Xlib's would end the process. An
// error on any other connection (the test's own) fails the running test, which goes on (Xlib's
// handler would end the process), unless an ExpectedXErrors in force expects it. It puts back the
// handler it replaced when it ends. One at a time, on the message thread.
class XErrorReports {
public:
    XErrorReports();
    ~XErrorReports();
    XErrorReports(const XErrorReports&) = delete;
    XErrorReports& operator=(const XErrorReports&) = delete;
};

// While it lives, errors of the given codes (BadWindow where a window may be gone) on one
// connection are expected: counted, not reported. It waits for the server's answers to what was
// sent meanwhile before it ends, so the errors they bring come while it lives.
class ExpectedXErrors {
public:
    ExpectedXErrors(Display* display, std::initializer_list<int> codes);
    ~ExpectedXErrors();
    ExpectedXErrors(const ExpectedXErrors&) = delete;
    ExpectedXErrors& operator=(const ExpectedXErrors&) = delete;

    // How many came so far (waits for the answers to what was sent).
    int seen();

private:
    friend int reportXError(Display*, XErrorEvent*);
    Display* display_;
    std::vector<int> codes_;
    int seen_ = 0;
    ExpectedXErrors* outer_;
};

} // namespace torvane::testing
