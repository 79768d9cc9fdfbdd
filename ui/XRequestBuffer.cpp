#include "ui/XRequestBuffer.h"

#include <utility>

#if defined(__linux__)
#include <X11/Xlibint.h>
#include <dlfcn.h>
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

void sendWaitingRequests(void* display) {
#if defined(__linux__)
    auto* connection = static_cast<_XDisplay*>(display);
    if (!requestsWaitToBeSent(connection)) return;
    using Send = void (*)(::Display*, const char*, long);
    using Flush = int (*)(::Display*);
    // From the X library JUCE loaded: _XSend hands Xlib's buffer to the connection (as XFlush does
    // before it reads).
    static const auto functions = [] {
        void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return std::pair{library != nullptr ? reinterpret_cast<Send>(::dlsym(library, "_XSend")) : nullptr,
                         library != nullptr ? reinterpret_cast<Flush>(::dlsym(library, "XFlush")) : nullptr};
    }();
    if (functions.first != nullptr) {
        LockDisplay(connection);
        functions.first(connection, nullptr, 0);
        UnlockDisplay(connection);
    } else if (functions.second != nullptr) {
        functions.second(connection);
    }
#else
    (void)display;
#endif
}

} // namespace torvane
