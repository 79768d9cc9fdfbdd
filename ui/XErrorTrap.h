#pragma once

struct _XDisplay;

namespace torvane {

// While it lives, X errors of one connection are noted here instead of going to the process's error
// handler: a request about another program's window may fail (the window went, or was unmapped,
// before the request arrived), and the handler in force is nobody's to rely on (a host's may end
// the process; one that an unloaded plugin put back may be another plugin's, or Xlib's, which exits).
// Errors of other connections go on to the handler it replaced, which it puts back when it ends.
// Message thread only; one at a time.
class ScopedXErrorTrap {
public:
    explicit ScopedXErrorTrap(_XDisplay* display);
    ~ScopedXErrorTrap();
    ScopedXErrorTrap(const ScopedXErrorTrap&) = delete;
    ScopedXErrorTrap& operator=(const ScopedXErrorTrap&) = delete;

    // Whether a request sent on the connection since the trap began, or since the last call, failed
    // (waits for the server's answer to all of them).
    bool caughtError();

private:
    _XDisplay* display_;
};

} // namespace torvane
