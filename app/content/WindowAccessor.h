#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/content/WindowLayoutRequest.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// A rectangle on screen in points, y growing downward.
struct WindowRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The window as the accessor drives it: its content frame, the room the screen offers it, its
// size limits, full screen and whether it floats above the others.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual WindowRect frame() const = 0;
    // The screen's work area less the window manager's frame, in content coordinates.
    virtual WindowRect visibleFrame() const = 0;
    virtual void setSizeLimits(LayoutSize minimum, LayoutSize maximum) = 0;
    virtual void setFrame(WindowRect frame) = 0;
    virtual bool isFullScreen() const = 0;
    virtual bool isInLiveResize() const { return false; }
    virtual void setFloating(bool floating) = 0;
};

// Keeps one window to its layout: the layout's minimum size and an unlimited maximum, a fit to the
// content when the window became too small, when the single-channel inspector comes or goes (or
// its log is switched), when a refit revision is raised, and once 0.08 s after the window is first
// seen; each applied change is checked again 0.08 s later. Floats the window while pinned. Main
// thread only; its deferred work does nothing once the coordinator is gone.
class WindowAccessorCoordinator {
public:
    static constexpr double unlimited = 100'000;
    static constexpr Duration checkDelay = std::chrono::milliseconds(80);

    explicit WindowAccessorCoordinator(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~WindowAccessorCoordinator();
    WindowAccessorCoordinator(const WindowAccessorCoordinator&) = delete;
    WindowAccessorCoordinator& operator=(const WindowAccessorCoordinator&) = delete;

    // Each evaluation of the main view: the window (none before it exists), the pin and the request.
    void update(WindowHost* window, bool isPinned, const TorvaneWindowLayoutRequest& request);

    // A live resize proposes a size: raised to the minimum in each dimension below it.
    LayoutSize windowWillResize(LayoutSize proposed) const;
    // The window was resized (by the user or the window manager).
    void windowDidResize();

    // The size within the room the screen offers.
    static LayoutSize clampToVisibleFrame(const WindowHost& window, LayoutSize size);
    // Sets the window's size keeping its top edge, moved only as far as the screen needs.
    static void setWindowFrame(WindowHost& window, LayoutSize size);

    const std::optional<TorvaneWindowLayoutRequest>& lastLayoutRequest() const { return lastLayoutRequest_; }
    // Whether a deferred refit or check may still resize or move the window.
    bool hasPendingLayout() const {
        return initialLayoutRefresh_.isActive() || pendingLayoutVerification_.isActive() || pendingPreferredLayoutRefit_.isActive();
    }

private:
    void adopt(WindowHost* window, const TorvaneWindowLayoutRequest& request);
    void applyLayout(const TorvaneWindowLayoutRequest& request, bool force);
    void scheduleRefitIfRevisionChanged(const TorvaneWindowLayoutRequest& request);
    void scheduleInitialLayoutRefresh(const TorvaneWindowLayoutRequest& request);
    void scheduleLayoutVerification(const TorvaneWindowLayoutRequest& request);
    void verifyLayout(const TorvaneWindowLayoutRequest& request);

    Scheduler& scheduler_;
    WindowHost* window_ = nullptr;
    bool isPinned_ = false;
    std::optional<TorvaneWindowLayoutRequest> lastLayoutRequest_;
    std::optional<TorvaneWindowLayoutRequest> currentLayoutRequest_;
    bool didScheduleInitialLayoutRefresh_ = false;
    TaskHandle initialLayoutRefresh_;
    ScopedTask pendingLayoutVerification_;
    ScopedTask pendingPreferredLayoutRefit_;
    std::uint64_t lastAppliedPreferredLayoutRefitRevision_ = 0;
    std::uint64_t lastAppliedExplicitLayoutRefitRevision_ = 0;
    // Expires with the coordinator (or when another window is adopted): deferred work checks it.
    std::shared_ptr<WindowHost*> adopted_;
};

} // namespace torvane
