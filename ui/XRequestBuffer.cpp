#include "ui/XRequestBuffer.h"

#if defined(__linux__)
#include <X11/Xlibint.h>
#endif

namespace torvane {

bool requestsWaitToBeSent(void* display) {
#if defined(__linux__)
    // Xlib gathers requests in its own buffer and hands them to the connection when flushed.
    const auto* connection = static_cast<const _XDisplay*>(display);
    return connection != nullptr && connection->bufptr != connection->buffer;
#else
    (void)display;
    return false;
#endif
}

} // namespace torvane
