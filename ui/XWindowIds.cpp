/*
 * Tells which client made an X resource from the id bits outside the connection's resource_mask,
 * which the server fixes per client; without a connection both answers are false.
 */
#include "ui/XWindowIds.h"

#include <X11/Xlibint.h>

namespace torvane {

bool isMadeOnConnection(void* display, unsigned long resource) {
    const auto* connection = static_cast<const _XDisplay*>(display);
    return connection != nullptr && (resource & ~connection->resource_mask) == connection->resource_base;
}

bool areMadeBySameClient(void* display, unsigned long resource, unsigned long other) {
    const auto* connection = static_cast<const _XDisplay*>(display);
    return connection != nullptr && (resource & ~connection->resource_mask) == (other & ~connection->resource_mask);
}

} // namespace torvane
