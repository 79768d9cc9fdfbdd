#pragma once

#include <X11/Xlib.h>

namespace torvane::testing {

// The X error handling of a test process whose windows JUCE makes, and which asks the X server
// about them on connections of its own. On JUCE's connection errors are ignored, as JUCE's own
// handler ignores them in the application (a window manager may destroy a frame that JUCE is still
// asking about); outside an application JUCE installs none, and Xlib's would end the process. An
// error on any other connection (the test's own) fails the running test, which goes on. It puts back
// the handler it replaced when it ends. One at a time, on the message thread.
class XErrorReports {
public:
    XErrorReports();
    ~XErrorReports();
    XErrorReports(const XErrorReports&) = delete;
    XErrorReports& operator=(const XErrorReports&) = delete;
};

} // namespace torvane::testing
