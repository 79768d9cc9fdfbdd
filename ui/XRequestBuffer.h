#pragma once

namespace torvane {

// Whether requests wait in the output buffer of an X connection (an Xlib Display), not yet sent to
// the server. Looks at the buffer without a system call: a flush when nothing waits would still
// read the connection. The connection's own thread (JUCE's message thread).
bool requestsWaitToBeSent(void* display);

// Sends the requests waiting in the connection's output buffer, and only that: XFlush also reads
// the connection afterwards, a system call that mostly finds nothing (what the server sends wakes
// the message loop, which reads it anyway). Falls back to XFlush where the X library lacks the
// means. The caller holds the display's lock (JUCE's ScopedXLock).
void sendWaitingRequests(void* display);

} // namespace torvane
