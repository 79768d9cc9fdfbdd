#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "audiounit/processor/HostKeyboardFocus.h"

#include <algorithm>
#include <optional>
#include <vector>

#if defined(__linux__)
#include <X11/Xatom.h>
#endif

#include "ui/XErrorTrap.h"
#include "ui/XEventsReadMeanwhile.h"
#include "ui/XWindowIds.h"

namespace torvane {

HostKeyboardFocus::HostKeyboardFocus(juce::Component& editor) : editor_(editor) {
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

HostKeyboardFocus::~HostKeyboardFocus() { juce::Desktop::getInstance().removeFocusChangeListener(this); }

bool HostKeyboardFocus::takesTypedText(const juce::Component* component) {
    return dynamic_cast<const juce::TextInputTarget*>(component) != nullptr;
}

void HostKeyboardFocus::globalFocusChanged(juce::Component* focused) {
    if (focused != nullptr && editor_.isParentOf(focused) && takesTypedText(focused)) return;
    auto* peer = editor_.getPeer();
    if (peer == nullptr) return;
    if (peer->isFocused()) handKeyboardToEmbeddingWindow(*peer);
    // The questions on JUCE's connection (whether the window has the keyboard, those of the hand-back)
    // read the events waiting there, which JUCE, in the middle of handling one, would otherwise leave
    // until another comes.
    handleXEventsReadMeanwhileSoon();
}

#if defined(__linux__)

} // namespace torvane

namespace juce {
bool getFocusTakenOverBy(::Window window, ::Window& previous);  // cmake/TorvaneWindowPeer.cmake
} // namespace juce

namespace torvane {
namespace {

using juce::X11Symbols;

// The windows around the window, from its parent up to the one just below the root; none where the
// server no longer knows one of them.
std::optional<std::vector<::Window>> ancestorsOf(::Display* display, ::Window window) {
    std::vector<::Window> ancestors;
    for (auto current = window;;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (X11Symbols::getInstance()->xQueryTree(display, current, &root, &parent, &children, &count) == 0) return std::nullopt;
        if (children != nullptr) X11Symbols::getInstance()->xFree(children);
        if (parent == root || parent == None) return ancestors;
        ancestors.push_back(parent);
        current = parent;
    }
}

bool isManagedClient(::Display* display, ::Window window, ::Atom wmState) {
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const auto status = X11Symbols::getInstance()->xGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type,
                                                                       &format, &items, &after, &data);
    if (data != nullptr) X11Symbols::getInstance()->xFree(data);
    return status == Success && type != None;
}

// The top-level window of the program the window is embedded in: the nearest ancestor that a window
// manager manages (it carries WM_STATE), else, without one, the ancestor just below the root; none
// for a top-level window.
::Window embeddingTopLevel(::Display* display, ::Window window, const std::vector<::Window>& ancestors) {
    if (ancestors.empty()) return None;
    const auto wmState = X11Symbols::getInstance()->xInternAtom(display, "WM_STATE", True);
    if (wmState == None) return ancestors.back();
    if (isManagedClient(display, window, wmState)) return None;
    for (const auto ancestor : ancestors) {
        if (isManagedClient(display, ancestor, wmState)) return ancestor;
    }
    return ancestors.back();
}

bool contains(const std::vector<::Window>& windows, ::Window window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Where the keyboard was when the editor's window took it, if it may go back there: none where
// nothing was noted, or it was
// - no window (None): the keyboard would go nowhere;
// - the editor's window, or one around it (the host's top-level window, which a window manager gave
//   the keyboard for the click into the field itself): keys typed with the pointer over the editor
//   would then reach the editor, not the host;
// - a window of this process (another editor of the plugin, in this host window or another);
// - another program's window inside the host's top-level window (another plugin's editor).
std::optional<::Window> handBackTarget(::Display* display, ::Window window, const std::vector<::Window>& ancestors, ::Window topLevel) {
    ::Window previous = None;
    if (!juce::getFocusTakenOverBy(window, previous)) return std::nullopt;
    if (previous == PointerRoot) return previous;
    if (previous == None || previous == window || contains(ancestors, previous) || isMadeOnConnection(display, previous)) {
        return std::nullopt;
    }
    const auto around = ancestorsOf(display, previous);
    if (!around || (contains(*around, topLevel) && !areMadeBySameClient(display, previous, topLevel))) return std::nullopt;
    return previous;
}

bool takesFocusWhenAsked(::Display* display, ::Window window, ::Atom protocols, ::Atom takeFocus) {
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (X11Symbols::getInstance()->xGetWindowProperty(display, window, protocols, 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                                                      &data) != Success) {
        return false;
    }
    bool listed = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const ::Atom*>(data);
        listed = std::find(atoms, atoms + items, takeFocus) != atoms + items;
    }
    if (data != nullptr) X11Symbols::getInstance()->xFree(data);
    return listed;
}

// Gives the keyboard to the host's top-level window and, where that window takes part
// (WM_TAKE_FOCUS), asks its program to put it where it keeps it, as a window manager does: a GTK
// window has a small focus window of its own, which also gets the keys typed with the pointer over
// the editor.
void giveKeyboardToHost(::Display* display, ::Window topLevel) {
    auto* x = X11Symbols::getInstance();
    x->xSetInputFocus(display, topLevel, RevertToParent, CurrentTime);
    const auto protocols = x->xInternAtom(display, "WM_PROTOCOLS", True);
    const auto takeFocus = x->xInternAtom(display, "WM_TAKE_FOCUS", True);
    if (protocols == None || takeFocus == None || !takesFocusWhenAsked(display, topLevel, protocols, takeFocus)) return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = topLevel;
    message.xclient.message_type = protocols;
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(takeFocus);
    message.xclient.data.l[1] = CurrentTime;
    x->xSendEvent(display, topLevel, False, NoEventMask, &message);
}

} // namespace

bool handKeyboardToEmbeddingWindow(const juce::ComponentPeer& peer) {
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr) return false;
    auto* display = windowSystem->getDisplay();
    const auto window = reinterpret_cast<::Window>(peer.getNativeHandle());
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // The host's windows may go at any moment: a request about one that went fails here, harmlessly.
    ScopedXErrorTrap trap(display);
    const auto ancestors = ancestorsOf(display, window);
    if (!ancestors) return false;
    const auto topLevel = embeddingTopLevel(display, window, *ancestors);
    if (topLevel == None) return false;
    if (const auto previous = handBackTarget(display, window, *ancestors, topLevel)) {
        trap.caughtError();
        // At the server's present time, so that no focus change the host made for the same click is
        // newer. It fails where the window is no longer shown.
        X11Symbols::getInstance()->xSetInputFocus(display, *previous, RevertToParent, CurrentTime);
        if (!trap.caughtError()) return true;
    }
    giveKeyboardToHost(display, topLevel);
    return true;
}

#else

bool handKeyboardToEmbeddingWindow(const juce::ComponentPeer&) { return false; }

#endif

} // namespace torvane
