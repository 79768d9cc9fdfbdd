#pragma once

namespace torvane {

// Whether no window holds the keyboard focus: it went to the root window (or to none) because the
// focused window closed and no window manager handed it on. False where there is no X display.
bool isKeyboardFocusUnowned();

} // namespace torvane
