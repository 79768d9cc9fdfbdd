#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/KeyboardFocus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/X11Connection.h"
#include "ui/XEventsReadMeanwhile.h"
#include "ui/XWindowIds.h"

namespace torvane {
namespace {

#if defined(__linux__)
::Window focusWindow(::Display* display) {
    ::Window focus = None;
    int revertTo = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus(display, &focus, &revertTo);
    return focus;
}

KeyboardFocusHolder holderOf(::Display* display, ::Window focus) {
    const ::Window root = juce::X11Symbols::getInstance()->xDefaultRootWindow(display);
    if (focus == None || focus == PointerRoot || focus == root) return KeyboardFocusHolder::noWindow;
    if (focus == windowManagersWindow()) return KeyboardFocusHolder::windowManager;
    // Asked of JUCE's connection, on which the application makes its windows: a menu's window that
    // closed a moment ago still holds the keyboard where the server has yet to read its destruction.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system != nullptr && isMadeOnConnection(system->getDisplay(), focus)) return KeyboardFocusHolder::thisApplication;
    return KeyboardFocusHolder::anotherApplication;
}
#endif

} // namespace

// The questions read the reports of the main window's state waiting on the connection: its watch
// takes them in afterwards, as nothing more may come to wake it.
KeyboardFocusHolder keyboardFocusHolder() {
#if defined(__linux__)
    ::Display* const display = x11Connection();
    if (display == nullptr) return KeyboardFocusHolder::thisApplication;
    const auto holder = holderOf(display, focusWindow(display));
    handleOwnXEventsReadMeanwhileSoon();
    return holder;
#else
    return KeyboardFocusHolder::thisApplication;
#endif
}

bool holdsKeyboardFocus(const juce::ComponentPeer& peer) {
#if defined(__linux__)
    ::Display* const display = x11Connection();
    if (display == nullptr) return false;
    const bool holds = focusWindow(display) == reinterpret_cast<::Window>(peer.getNativeHandle());
    handleOwnXEventsReadMeanwhileSoon();
    return holds;
#else
    return peer.isFocused();
#endif
}

} // namespace torvane
