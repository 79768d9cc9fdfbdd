#pragma once

#include <functional>
#include <optional>

namespace torvane {

// Keeps a top-level window above the others while it is pinned, through the window manager: the
// _NET_WM_STATE_ABOVE state of the window (an X11 window id). Called on every update of the window,
// it asks again whenever the window's actual state differs from the wanted one, also after the
// window manager or the user dropped it; it reads that state only when the X server reports a
// change of it, and asks once per change. A shown window is sent the standard client message on
// the root window; a window not yet shown gets the state property, which the window manager reads
// when it maps it. The window itself is never re-created.
class WindowPinning {
public:
    WindowPinning() = default;
    WindowPinning(const WindowPinning&) = delete;
    WindowPinning& operator=(const WindowPinning&) = delete;

    // Returns false where there is no X display. Whether the window is shown is asked only when a
    // change of its state is to be asked for (JUCE asks the server each time).
    bool update(unsigned long window, bool above, const std::function<bool()>& isShown);
    // The state last asked for.
    bool isAbove() const { return above_; }

private:
    bool readState();

    unsigned long window_ = 0;
    bool above_ = false;
    std::optional<bool> actual_;     // the window's state as last read; none: to be read
    std::optional<bool> requested_;  // asked for since the state last changed
};

} // namespace torvane
