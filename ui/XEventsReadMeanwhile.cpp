/*
 * Runs the callback that JUCE's event loop holds for a connection's file descriptor, although the
 * descriptor itself may have nothing left to read. The direct calls do this at once; the "soon"
 * calls first look at Xlib's queue, then leave the work to an async updater, one for each
 * connection.
 */
#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/XEventsReadMeanwhile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if defined(__linux__)
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

#include "ui/X11Connection.h"

namespace torvane {
namespace {

#if defined(__linux__)
::Display* juceConnection() {
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

bool hasEventsRead(::Display* display) {
    // QueuedAlready counts only events Xlib has in memory; it neither reads from the connection
    // nor flushes requests.
    return display != nullptr && juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready) > 0;
}

// The watch of the connection, as the message loop calls it once the connection becomes readable.
void callWatchOf(::Display* display) {
    if (display == nullptr) return;
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(juce::X11Symbols::getInstance()->xConnectionNumber(display));
}

// One call, however many questions asked for it meanwhile; none once the library holding it goes.
class Soon final : private juce::AsyncUpdater {
public:
    explicit Soon(void (*handle)()) : handle_(handle) {}
    // An update still pending must not reach this object, or the function it points to, after
    // destruction.
    ~Soon() override { cancelPendingUpdate(); }
    void ask() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { handle_(); }
    void (*const handle_)();
};
#endif

} // namespace

void handleXEventsReadMeanwhile() {
#if defined(__linux__)
    callWatchOf(juceConnection());
#endif
}

void handleXEventsReadMeanwhileSoon() {
#if defined(__linux__)
    static Soon soon(&handleXEventsReadMeanwhile);
    if (hasEventsRead(juceConnection())) soon.ask();
#endif
}

void handleOwnXEventsReadMeanwhileSoon() {
#if defined(__linux__)
    static Soon soon([] {
        // Looks again because the events may have been handled between the request and this call,
        // for example by the loop's ordinary watch.
        if (hasEventsRead(x11Connection())) callWatchOf(x11Connection());
    });
    if (hasEventsRead(x11Connection())) soon.ask();
#endif
}

void handleXEventsLeftInQueue() {
#if defined(__linux__)
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr || system->getDisplay() == nullptr) return;
    if (juce::X11Symbols::getInstance()->xEventsQueued(system->getDisplay(), QueuedAlready) == 0) return;
    handleXEventsReadMeanwhile();
#endif
}

} // namespace torvane
