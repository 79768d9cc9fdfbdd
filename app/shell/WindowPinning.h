#pragma once

#include <functional>
#include <optional>

namespace torvane {

// Keeps a top-level window above the others while it is pinned, through the window manager: the
// _NET_WM_STATE_ABOVE state of the window (an X11 window id). Called on every update of the window,
// it asks for the wanted state whenever the window's actual state differs from it and no request
// of its own is still on its way; it reads that state only when the X server reports a change of
// it, or of the window's WM_STATE. A shown window is sent the standard client message on the root
// window; a window not yet shown gets the state property, which the window manager reads when it
// maps it. The window itself is never re-created.
//
// The window manager's own "always on top" is the user's choice: where the state changes while the
// window is shown (WM_STATE normal, not hidden) and it is not the change last asked for, the new
// state becomes the wanted one and onChangedOutside says so. A window manager may drop the state
// while the window is minimised or unmapped; once it is shown again the wanted state is asked for
// again.
class WindowPinning {
public:
    WindowPinning() = default;
    WindowPinning(const WindowPinning&) = delete;
    WindowPinning& operator=(const WindowPinning&) = delete;

    // Called from update with the state chosen outside the application; update asks nothing more.
    std::function<void(bool above)> onChangedOutside;

    // Returns false where there is no X display. Whether the window is shown (without a window
    // manager too) is asked only when a change of its state is to be asked for (JUCE asks the server
    // each time).
    bool update(unsigned long window, bool above, const std::function<bool()>& isShown);
    // The state last wanted.
    bool isAbove() const { return above_; }

private:
    struct Observed {
        bool above = false;
        bool shown = false;
        bool managed = false;  // minimised or shown by a window manager
    };
    struct Reports {
        bool any = false;           // of a change of the state or of WM_STATE
        bool stateChanged = false;  // of a change of the state
    };
    // Reads the reports waiting on the connection.
    Reports readReports();
    Observed readState() const;
    // Takes in the state read after a change; the state chosen outside, if that is what it was.
    std::optional<bool> observe(Observed now, bool stateChanged);

    unsigned long window_ = 0;
    bool above_ = false;
    std::optional<Observed> observed_;  // the window's state as last read; none: to be read
    std::optional<bool> requested_;     // asked for and not yet seen in place
};

} // namespace torvane
