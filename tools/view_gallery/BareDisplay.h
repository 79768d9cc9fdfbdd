#pragma once

namespace torvane {

// JUCE opens a window only where the window manager's atoms exist, and an X server that has never
// run a window manager (a plain Xvfb) has none of them. Interns them on a connection kept open for
// the life of the process, so that the server, which forgets its atoms when its last client
// leaves, keeps them while JUCE connects.
void internWindowManagerAtoms();

} // namespace torvane
