#pragma once

namespace torvane {

// Whether requests wait in the output buffer of an X connection (an Xlib Display), not yet sent to
// the server. Looks at the buffer without a system call: a flush when nothing waits would still
// read the connection. The connection's own thread (JUCE's message thread).
bool requestsWaitToBeSent(void* display);

} // namespace torvane
