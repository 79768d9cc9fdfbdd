#pragma once

namespace torvane {

// Whether an X window (or other resource) was made on the given connection (an Xlib Display): its id
// lies in the range the server gave that connection. Reads the connection's own record, without
// asking the server, so it holds for a window whose destruction the server has not yet seen.
bool isMadeOnConnection(void* display, unsigned long resource);

// Whether two X resources were made by one client: the server gives every connection a range of ids
// of the same size, which the given connection's record tells.
bool areMadeBySameClient(void* display, unsigned long resource, unsigned long other);

} // namespace torvane
