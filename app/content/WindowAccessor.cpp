/*
 * Holds a window to the size its layout needs, partly at once and partly through tasks on the
 * scheduler. update() is the way in: it stores the request, adopts the window if it is new,
 * applies the layout, then books the refit and the first refresh. Adoption has to come first,
 * since it renews the token and the revisions that the later steps rely on. currentLayoutRequest_
 * is the latest request received, which deferred work consults; lastLayoutRequest_ is the one
 * applyLayout last recorded, which shows what has changed.
 */
#include "app/content/WindowAccessor.h"

#include <algorithm>

namespace torvane {
namespace {

bool isTooSmall(const WindowRect& frame, LayoutSize minimum) {
    // Half a point of tolerance keeps tiny differences from causing a resize: against a minimum of
    // 372, a width of 371.6 passes and 371.4 does not.
    return frame.width < minimum.width - 0.5 || frame.height < minimum.height - 0.5;
}

} // namespace

WindowAccessorCoordinator::~WindowAccessorCoordinator() {
    // initialLayoutRefresh_ is not reset here; its callback is stopped by the weak token, which
    // expires when adopted_ is destroyed.
    pendingLayoutVerification_ = {};
    pendingPreferredLayoutRefit_ = {};
}

LayoutSize WindowAccessorCoordinator::clampToVisibleFrame(const WindowHost& window, LayoutSize size) {
    const WindowRect visible = window.visibleFrame();
    return {std::min(size.width, visible.width), std::min(size.height, visible.height)};
}

void WindowAccessorCoordinator::setWindowFrame(WindowHost& window, LayoutSize requested) {
    const WindowRect visible = window.visibleFrame();
    const WindowRect frame = window.frame();
    const double width = std::min(requested.width, visible.width);
    const double height = std::min(requested.height, visible.height);
    // The top edge moves up only when the new height would not fit below it. In a visible area
    // from 0 to 800, a window at y 300 set to height 600 moves to y 200; at height 400 it stays at
    // 300.
    const double top = std::max(frame.y, visible.y);
    const double x = std::min(visible.right() - width, std::max(frame.x, visible.x));
    const double y = std::max(visible.y, std::min(top, visible.bottom() - height));
    window.setFrame({x, y, width, height});
}

void WindowAccessorCoordinator::update(WindowHost* window, bool isPinned, const TorvaneWindowLayoutRequest& request) {
    // A null window changes nothing, so deferred work keeps its earlier target. The window is not
    // owned: it has to outlive its use here, until another is adopted or the coordinator goes.
    if (window == nullptr) return;
    isPinned_ = isPinned;
    currentLayoutRequest_ = request;
    if (window_ != window || !adopted_) adopt(window, request);
    window->setFloating(isPinned_ && !window->isFullScreen());
    applyLayout(request, false);
    scheduleRefitIfRevisionChanged(request);
    scheduleInitialLayoutRefresh(request);
}

void WindowAccessorCoordinator::adopt(WindowHost* window, const TorvaneWindowLayoutRequest& request) {
    pendingLayoutVerification_ = {};
    pendingPreferredLayoutRefit_ = {};
    // An adoption never counts as a revision change.
    lastAppliedPreferredLayoutRefitRevision_ = request.preferredLayoutRefitRevision;
    lastAppliedExplicitLayoutRefitRevision_ = request.explicitLayoutRefitRevision;
    window_ = window;
    // Replacing the token expires the weak copies held by earlier callbacks, so work queued for
    // the previous window stops. lastLayoutRequest_ is kept, and the first refresh, allowed again
    // below, forces a fit even if the request is unchanged.
    adopted_ = std::make_shared<WindowHost*>(window);
    didScheduleInitialLayoutRefresh_ = false;
}

void WindowAccessorCoordinator::applyLayout(const TorvaneWindowLayoutRequest& request, bool force) {
    WindowHost& window = *window_;
    // Nothing is sized in full screen, but the request is still recorded, so a mode change made
    // there is not seen as one afterwards.
    if (window.isFullScreen()) {
        lastLayoutRequest_ = request;
        return;
    }
    const LayoutSize minimum = clampToVisibleFrame(window, request.minimumWindowSize());
    const LayoutSize fitted = clampToVisibleFrame(window, request.fittedWindowSize());
    window.setSizeLimits(minimum, {unlimited, unlimited});
    const bool tooSmall = isTooSmall(window.frame(), minimum);
    bool modeSwitch = false;
    if (lastLayoutRequest_) {
        const bool wasSingle = lastLayoutRequest_->visibleChannelCount == 1;
        const bool isSingle = request.visibleChannelCount == 1;
        // Going from 16 channels to 1 is a switch, as is toggling the log while staying at 1.
        // Going from 16 to 8 is not, so the user's size is kept unless it is too small.
        modeSwitch = wasSingle && isSingle ? lastLayoutRequest_->showsGlobalLog != request.showsGlobalLog
                                           : wasSingle != isSingle;
    }
    // Compared only after the limits are set, so an unchanged request still refreshes them for the
    // current screen. The mode switch must be worked out before the next line overwrites the old
    // request.
    if (lastLayoutRequest_ && !force && !tooSmall && *lastLayoutRequest_ == request) return;
    lastLayoutRequest_ = request;
    if (tooSmall || force || modeSwitch) setWindowFrame(window, fitted);
    scheduleLayoutVerification(request);
}

void WindowAccessorCoordinator::scheduleRefitIfRevisionChanged(const TorvaneWindowLayoutRequest& request) {
    // Zero never asks for a refit. If a window is adopted at revision 3, repeated requests with 3
    // do nothing and 4 triggers one.
    const bool preferred = request.preferredLayoutRefitRevision != 0 &&
                           request.preferredLayoutRefitRevision != lastAppliedPreferredLayoutRefitRevision_;
    const bool explicitly = request.explicitLayoutRefitRevision != 0 &&
                            request.explicitLayoutRefitRevision != lastAppliedExplicitLayoutRefitRevision_;
    if (!preferred && !explicitly) return;
    // Both revisions are recorded before the full-screen test, so one raised in full screen is
    // used up there and not replayed later.
    lastAppliedPreferredLayoutRefitRevision_ = request.preferredLayoutRefitRevision;
    lastAppliedExplicitLayoutRefitRevision_ = request.explicitLayoutRefitRevision;
    pendingPreferredLayoutRefit_ = {};
    if (window_->isFullScreen()) return;
    const auto captured = request;
    pendingPreferredLayoutRefit_ = ScopedTask(scheduler_.postAfter(Duration::zero(),
        [this, alive = std::weak_ptr<WindowHost*>(adopted_), captured] {
            if (!alive.lock() || !currentLayoutRequest_) return;
            // A newer revision makes this task obsolete. If only the layout changed meanwhile, the
            // task goes on with the newest request, not the captured one.
            if (currentLayoutRequest_->preferredLayoutRefitRevision != captured.preferredLayoutRefitRevision ||
                currentLayoutRequest_->explicitLayoutRefitRevision != captured.explicitLayoutRefitRevision) {
                return;
            }
            applyLayout(*currentLayoutRequest_, true);
        }));
}

void WindowAccessorCoordinator::scheduleInitialLayoutRefresh(const TorvaneWindowLayoutRequest& request) {
    if (didScheduleInitialLayoutRefresh_) return;
    // Once per adoption: later updates neither repeat nor postpone the refresh, which applies
    // whatever request is current when it runs.
    didScheduleInitialLayoutRefresh_ = true;
    // Not cancellable by a newer request; the weak token stops it once the window is not ours.
    initialLayoutRefresh_ = scheduler_.postAfter(checkDelay, [this, alive = std::weak_ptr<WindowHost*>(adopted_), captured = request] {
        if (!alive.lock()) return;
        applyLayout(currentLayoutRequest_ ? *currentLayoutRequest_ : captured, true);
    });
}

void WindowAccessorCoordinator::scheduleLayoutVerification(const TorvaneWindowLayoutRequest& request) {
    pendingLayoutVerification_ = ScopedTask(scheduler_.postAfter(
        checkDelay, [this, alive = std::weak_ptr<WindowHost*>(adopted_), captured = request] {
            if (alive.lock()) verifyLayout(captured);
        }));
}

void WindowAccessorCoordinator::verifyLayout(const TorvaneWindowLayoutRequest& request) {
    // A different current request means this check belongs to a layout no longer wanted.
    if (!currentLayoutRequest_ || *currentLayoutRequest_ != request) return;
    WindowHost& window = *window_;
    const LayoutSize minimum = clampToVisibleFrame(window, request.minimumWindowSize());
    const WindowRect frame = window.frame();
    // A window that is large enough is left alone. The correction below goes by the minimum, not
    // the fitted size, and books no further check, so it cannot keep itself going.
    if (!isTooSmall(frame, minimum)) return;
    window.setSizeLimits(minimum, {unlimited, unlimited});
    setWindowFrame(window, {minimum.width, std::max(minimum.height, frame.height)});
}

LayoutSize WindowAccessorCoordinator::windowWillResize(LayoutSize proposed) const {
    if (window_ == nullptr || window_->isFullScreen() || !currentLayoutRequest_) return proposed;
    // Clamping keeps the minimum reachable on a small screen: a minimum of 636 in a visible width
    // of 600 becomes 600, so a proposed 500 is raised to 600.
    const LayoutSize minimum = clampToVisibleFrame(*window_, currentLayoutRequest_->minimumWindowSize());
    return {std::max(proposed.width, minimum.width), std::max(proposed.height, minimum.height)};
}

void WindowAccessorCoordinator::windowDidResize() {
    // During a live resize windowWillResize holds the minimum; the limits are brought up to date
    // after it.
    if (window_ == nullptr || window_->isInLiveResize() || window_->isFullScreen() || !currentLayoutRequest_) return;
    const LayoutSize minimum = clampToVisibleFrame(*window_, currentLayoutRequest_->minimumWindowSize());
    window_->setSizeLimits(minimum, {unlimited, unlimited});
}

} // namespace torvane
