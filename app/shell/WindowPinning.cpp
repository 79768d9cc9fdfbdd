#include "app/shell/WindowPinning.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ui/X11Connection.h"
#include "ui/XEventsReadMeanwhile.h"

namespace torvane {
namespace {

// One connection for the process, so the atoms are looked up once.
struct Atoms {
    explicit Atoms(Display* x)
        : state(XInternAtom(x, "_NET_WM_STATE", False)),
          above(XInternAtom(x, "_NET_WM_STATE_ABOVE", False)),
          hidden(XInternAtom(x, "_NET_WM_STATE_HIDDEN", False)),
          wmState(XInternAtom(x, "WM_STATE", False)) {}
    Atom state;
    Atom above;
    Atom hidden;
    Atom wmState;
};
const Atoms& atoms(Display* x) {
    static const Atoms all(x);
    return all;
}

// The 32-bit items of a property of the given type; empty where it is missing.
template <typename Each>
void forEachItem(Display* x, unsigned long window, Atom property, Atom wantedType, Each&& each) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, property, 0, 64, False, wantedType, &type, &format, &count, &remaining, &data) ==
            Success &&
        data != nullptr) {
        if (type == wantedType && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) each(i, items[i]);
        }
        XFree(data);
    }
}

} // namespace

WindowPinning::Observed WindowPinning::readState() const {
    Display* const x = x11Connection();
    Observed state;
    bool isHidden = false;
    forEachItem(x, window_, atoms(x).state, XA_ATOM, [&](unsigned long, unsigned long atom) {
        state.above = state.above || atom == atoms(x).above;
        isHidden = isHidden || atom == atoms(x).hidden;
    });
    // Set by a window manager only, on the windows it manages: normal (1) while shown.
    bool managed = false;
    bool normal = false;
    forEachItem(x, window_, atoms(x).wmState, atoms(x).wmState, [&](unsigned long i, unsigned long value) {
        if (i != 0) return;
        managed = value == NormalState || value == IconicState;
        normal = value == NormalState;
    });
    state.shown = normal && !isHidden;
    state.managed = managed;
    return state;
}

WindowPinning::Reports WindowPinning::readReports() {
    Display* const x = x11Connection();
    Reports reports;
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type != PropertyNotify || event.xproperty.window != window_) continue;
        reports.stateChanged = reports.stateChanged || event.xproperty.atom == atoms(x).state;
        reports.any = reports.any || event.xproperty.atom == atoms(x).state || event.xproperty.atom == atoms(x).wmState;
    }
    return reports;
}

std::optional<bool> WindowPinning::observe(Observed now, bool stateChanged) {
    const bool wasShown = observed_ && observed_->shown;
    const bool wasAbove = observed_ && observed_->above;
    observed_ = now;
    if (requested_ == now.above) {
        requested_.reset();  // what was asked for is in place
        return std::nullopt;
    }
    if (now.shown != wasShown) {
        // Minimised, unmapped or shown again: whatever the window manager did meanwhile is asked
        // about afresh.
        requested_.reset();
        return std::nullopt;
    }
    if (!now.shown) return std::nullopt;
    // The state is read once for all the reports waiting, so the window manager's answer to a
    // request and a later change of the user's read as one: a change of the state while a request
    // is on its way, leaving it otherwise than asked, is the user's choice too. Were it a change of
    // another state made before the answer, the answer follows and is taken in as the user's.
    const bool overtaken = requested_ && stateChanged;
    if (now.above == wasAbove && !overtaken) return std::nullopt;
    requested_.reset();
    return now.above;
}

bool WindowPinning::update(unsigned long window, bool above, const std::function<bool()>& isShown) {
    Display* const x = x11Connection();
    if (x == nullptr || window == 0) return false;
    if (window != window_) {
        window_ = window;
        observed_.reset();
        requested_.reset();
        XSelectInput(x, window, PropertyChangeMask);
    }
    const Reports reports = readReports();
    if (reports.any || !observed_) {
        const Observed now = readState();
        // The reads took in the reports that came meanwhile (the window manager's answer, a change of
        // WM_STATE), which wake no one now: they are read at the connection's next watch, soon.
        handleOwnXEventsReadMeanwhileSoon();
        if (const auto outside = observe(now, reports.stateChanged)) {
            above_ = *outside;
            if (onChangedOutside) onChangedOutside(above_);
            return true;
        }
    }
    above_ = above;
    if (observed_->above == above || requested_) return true;
    requested_ = above;
    // A window the window manager has (minimised too) is its to change; one it has yet to map
    // takes the property.
    if (observed_->managed || isShown()) {
        askWindowManager(window, "_NET_WM_STATE", above ? 1 : 0, static_cast<long>(atoms(x).above), 0, 1);
    } else if (above) {
        const Atom state = atoms(x).above;
        XChangeProperty(x, window, atoms(x).state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&state), 1);
    } else {
        XDeleteProperty(x, window, atoms(x).state);
    }
    XFlush(x);
    return true;
}

} // namespace torvane
