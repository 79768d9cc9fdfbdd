#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "audiounit/processor/HostKeyboardFocus.h"

#include <optional>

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
    if (peer == nullptr || !peer->isFocused()) return;
    handKeyboardToEmbeddingWindow(*peer);
}

#if defined(__linux__)

} // namespace torvane

namespace juce {
bool getFocusTakenOverBy(::Window window, ::Window& previous);  // cmake/TorvaneWindowPeer.cmake
} // namespace juce

namespace torvane {
namespace {

using juce::X11Symbols;

struct WindowLinks {
    ::Window parent = 0;
    ::Window root = 0;
};

std::optional<WindowLinks> linksOf(::Display* display, ::Window window) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (X11Symbols::getInstance()->xQueryTree(display, window, &root, &parent, &children, &count) == 0) return std::nullopt;
    if (children != nullptr) X11Symbols::getInstance()->xFree(children);
    return WindowLinks{parent, root};
}

bool isViewable(::Display* display, ::Window window) {
    XWindowAttributes attributes{};
    return X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool isManagedClient(::Display* display, ::Window window, ::Atom wmState) {
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const auto status = X11Symbols::getInstance()->xGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                                                       &items, &after, &data);
    if (data != nullptr) X11Symbols::getInstance()->xFree(data);
    return status == Success && type != None;
}

// The top-level window of the program the window is embedded in: the nearest ancestor that a window
// manager manages (it carries WM_STATE), else, without one, the ancestor just below the root; none
// for a top-level window.
::Window embeddingTopLevel(::Display* display, ::Window window) {
    const auto wmState = X11Symbols::getInstance()->xInternAtom(display, "WM_STATE", True);
    const auto own = linksOf(display, window);
    if (!own || own->parent == own->root || (wmState != None && isManagedClient(display, window, wmState))) return None;
    for (auto ancestor = own->parent;;) {
        const auto links = linksOf(display, ancestor);
        if (!links) return None;
        if ((wmState != None && isManagedClient(display, ancestor, wmState)) || links->parent == links->root) return ancestor;
        ancestor = links->parent;
    }
}

// Where the keyboard goes back to: wherever it was when the editor's window took it (a host's own
// focus window, which also gets the keys typed over the editor), else the host's top-level window.
::Window handBackTarget(::Display* display, ::Window window, ::Window topLevel) {
    ::Window previous = None;
    if (!juce::getFocusTakenOverBy(window, previous) || previous == window) return topLevel;
    if (previous == None || previous == PointerRoot || isViewable(display, previous)) return previous;
    return topLevel;
}

} // namespace

bool handKeyboardToEmbeddingWindow(const juce::ComponentPeer& peer) {
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr) return false;
    auto* display = windowSystem->getDisplay();
    const auto window = reinterpret_cast<::Window>(peer.getNativeHandle());
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto topLevel = embeddingTopLevel(display, window);
    if (topLevel == None) return false;
    // At the server's present time, so that no focus change the host made for the same click is newer.
    X11Symbols::getInstance()->xSetInputFocus(display, handBackTarget(display, window, topLevel), RevertToParent, CurrentTime);
    X11Symbols::getInstance()->xFlush(display);
    return true;
}

#else

bool handKeyboardToEmbeddingWindow(const juce::ComponentPeer&) { return false; }

#endif

} // namespace torvane
