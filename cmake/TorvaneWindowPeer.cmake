# JUCE's X11 window peer, with its clearing left to windows that need it, the pointer's place known
# without asking the server while the pointer is over one of the process's windows, its modal
# windows stacked in their order, and keyboard focus that works for a window inside another
# program's window (below).
#
# Before each repaint JUCE's X11 peer clears every repainted rectangle of its picture to transparent
# black (where the display takes pictures with alpha), then paints the window's components over it.
# A window whose component is opaque paints every pixel of those rectangles over what was there,
# opaquely first: the clear is a whole pass over the repainted area that nothing shows. Here the
# peer leaves the clear out for a window whose component is opaque and says so with the property
# `repaintsWithoutClearing` (the plugins' LV2 and VST3 editor windows); every other window is
# cleared as before.
#
# JUCE asks the X server where the pointer is (a round trip) whenever anything wants to know: every
# mouse event does (the desktop's global mouse listeners), every synthetic move after a component
# moved under a resting pointer, the tooltip window ten times a second, a component's tooltip. While
# the pointer is inside one of the process's windows, the server reports its every move to that
# window: from the window's enter (in a normal crossing, or as a grab ends) to its leave, the place
# of the last report is where the pointer is, and it is answered from there. Anywhere else (outside,
# during another client's grab, after a warp or a window destroyed under it) the server is asked as
# before.
#
# JUCE stacks the modal windows of the process with the top one first (ModalComponentManager::
# bringModalComponentsToFront): it asks the window manager to raise the top one and puts each other
# behind the one above it. Here a window put behind another goes behind it where no window manager
# stacks it, a call-out (JUCE's peer restacked the other one behind it instead, burying a dialog
# under the call-out it opened from, and moved a window manager's frames behind its back); a modal
# window that comes up over other modal windows stacks them so once a window manager has framed it
# (a managed dialog otherwise stays under an unmanaged call-out); and a window no window manager
# stacks (call-outs, menus) is raised by the process itself when brought to the front (nothing
# raised it).
#
# The application, the tools, the tests and the plugins compile the copy of juce_gui_basics;
# everything else in it is JUCE's own.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneJucePatch.cmake)

set(_torvane_gui_module "${JUCE_MODULES_DIR}/juce_gui_basics")
set(_patched_gui_module "${TORVANE_PATCHED_JUCE_MODULES}/juce_gui_basics")

file(REMOVE_RECURSE "${_patched_gui_module}")
file(COPY "${_torvane_gui_module}" DESTINATION "${TORVANE_PATCHED_JUCE_MODULES}")

set(_clearing [=[                if (XWindowSystem::getInstance()->canUseARGBImages())
                    for (auto& i : originalRepaintRegion)
                        image.clear (i - totalArea.getPosition());]=])
set(_clearing_where_needed [=[                // An opaque window that asks for it paints over every pixel of its repaint: no clear.
                const auto& windowComponent = peer.getComponent();
                const bool paintsEveryPixel = windowComponent.isOpaque()
                                               && windowComponent.getProperties().contains ("repaintsWithoutClearing");

                if (XWindowSystem::getInstance()->canUseARGBImages() && ! paintsEveryPixel)
                    for (auto& i : originalRepaintRegion)
                        image.clear (i - totalArea.getPosition());]=])
_torvane_patch_file("${_patched_gui_module}/native/juce_linux_Windowing.cpp" _clearing _clearing_where_needed)

set(_pointer_query [=[Point<float> XWindowSystem::getCurrentMousePosition() const
{
    Window root, child;]=])
set(_pointer_known [=[Point<float> XWindowSystem::getCurrentMousePosition() const
{
    if (pointerPlaceKnown)
        return knownPointerPlace;

    Window root, child;]=])
set(_pointer_warp [=[void XWindowSystem::setMousePosition (Point<float> pos) const
{
]=])
set(_pointer_warp_forgets [=[void XWindowSystem::setMousePosition (Point<float> pos) const
{
    pointerPlaceKnown = false;
]=])
set(_window_destroy [=[void XWindowSystem::destroyWindow (::Window windowH)
{]=])
set(_pointer_notes [=[// Where the pointer is, while it is inside one of this process's windows (every move there is
// reported to the window).
static bool pointerPlaceKnown = false;
static Point<float> knownPointerPlace;

// For each window of the process, the window that had the X keyboard focus when it last took it.
static std::unordered_map<::Window, ::Window> focusTakenOver;

// Whether the window took the keyboard focus, and from which window (or PointerRoot or None): where
// a window inside another program's gives it back (audiounit/processor/HostKeyboardFocus.cpp).
bool getFocusTakenOverBy (::Window windowH, ::Window& previous)
{
    const auto it = focusTakenOver.find (windowH);

    if (it == focusTakenOver.end())
        return false;

    previous = it->second;
    return true;
}

static void notePointer (const XEvent& event)
{
    switch (event.xany.type)
    {
        case EnterNotify:
            pointerPlaceKnown = event.xcrossing.same_screen
                                && (event.xcrossing.mode == NotifyNormal || event.xcrossing.mode == NotifyUngrab);
            knownPointerPlace = { (float) event.xcrossing.x_root, (float) event.xcrossing.y_root };
            break;
        case LeaveNotify:
            pointerPlaceKnown = false;
            break;
        case MotionNotify:
            knownPointerPlace = { (float) event.xmotion.x_root, (float) event.xmotion.y_root };
            pointerPlaceKnown = pointerPlaceKnown && event.xmotion.same_screen;
            break;
        case ButtonPress:
        case ButtonRelease:
            knownPointerPlace = { (float) event.xbutton.x_root, (float) event.xbutton.y_root };
            pointerPlaceKnown = pointerPlaceKnown && event.xbutton.same_screen;
            break;
        default:
            break;
    }
}

void XWindowSystem::destroyWindow (::Window windowH)
{]=])
set(_window_destroyed [=[    deleteIconPixmaps (windowH);
    dragAndDropStateMap.erase (peer);
]=])
set(_window_destroyed_forgets [=[    deleteIconPixmaps (windowH);
    dragAndDropStateMap.erase (peer);
    // Its leave, should the pointer be inside, is dropped with its other events below.
    pointerPlaceKnown = false;
    focusTakenOver.erase (windowH);
]=])
set(_window_message [=[void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
]=])
set(_window_message_notes [=[void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
    notePointer (event);

]=])
set(_restack_inverted [=[    Window newStack[] = { topLevelA, topLevelB };]=])
set(_restack_behind [=[    // XRestackWindows puts each window of the list below the one before it: the other one first.
    Window newStack[] = { topLevelB, topLevelA };]=])
set(_mapped [=[        case MapNotify:
            peer->handleBroughtToFront();
            break;]=])
set(_mapped_in_front [=[        case MapNotify:
            peer->handleBroughtToFront();

            // A modal window coming up over others of the process (a dialog over a call-out) puts
            // them behind it, now that a window manager has framed it: no window manager stacks
            // a call-out, which would stay over it.
            if (&peer->getComponent() == Component::getCurrentlyModalComponent())
                ModalComponentManager::getInstance()->bringModalComponentsToFront (false);

            break;]=])
set(_peer_front [=[        XWindowSystem::getInstance()->toFront (windowH, makeActive);
        handleBroughtToFront();]=])
set(_peer_front_raised [=[        XWindowSystem::getInstance()->toFront (windowH, makeActive);

        // That asks a window manager; a window that none stacks (a call-out, a menu) is raised here.
        if ((styleFlags & windowIsTemporary) != 0 && component.isVisible())
        {
            XWindowSystemUtilities::ScopedXLock xLock;
            X11Symbols::getInstance()->xMapRaised (XWindowSystem::getInstance()->getDisplay(), windowH);
        }

        handleBroughtToFront();]=])
set(_peer_behind [=[            if (otherPeer->styleFlags & windowIsTemporary)
                return;]=])
set(_peer_behind_unmanaged [=[            // Only a window that no window manager stacks (a call-out) is restacked by the process:
            // a window manager's frames are its own.
            if ((otherPeer->styleFlags & windowIsTemporary) != 0 || (styleFlags & windowIsTemporary) == 0)
                return;]=])
_torvane_patch_file("${_patched_gui_module}/native/juce_linux_Windowing.cpp" _peer_front _peer_front_raised _peer_behind _peer_behind_unmanaged)

# Each window that takes the keyboard focus notes where the focus was (focusTakenOver, above).
set(_focus_grab [=[        && ! isFocused (windowH))
    {
        X11Symbols::getInstance()->xSetInputFocus (display, getFocusWindow (windowH), RevertToParent, (::Time) getUserTime (windowH));]=])
set(_focus_grab_notes [=[        && ! isFocused (windowH))
    {
        ::Window previous = None;
        int revertTo = 0;
        X11Symbols::getInstance()->xGetInputFocus (display, &previous, &revertTo);
        focusTakenOver[windowH] = previous;
        X11Symbols::getInstance()->xSetInputFocus (display, getFocusWindow (windowH), RevertToParent, (::Time) getUserTime (windowH));]=])
_torvane_patch_file("${_patched_gui_module}/native/x11/juce_linux_XWindowSystem.cpp"
                    _window_destroy _pointer_notes _pointer_query _pointer_known _pointer_warp _pointer_warp_forgets
                    _focus_grab _focus_grab_notes
                    _window_destroyed _window_destroyed_forgets _window_message _window_message_notes
                    _restack_inverted _restack_behind _mapped _mapped_in_front)

# A window that gets the keyboard back keeps a component that a click gave it in the meantime. JUCE
# gives a window's focus-in to the component that had the keyboard at the window's last focus-out.
# Under a window manager a click into a text field of a window inside another program's window (a
# plugin's editor in its host) makes the window lose the X focus to the host's window and get it
# back around the click: the field takes the keyboard between the two, and the focus-in handed it
# to whatever had it before (the field lost it without hearing so, and typing went nowhere). A
# component that took the keyboard otherwise meanwhile (a dialog's part, as the dialog comes up)
# still gives way to the one from before, as in JUCE.
set(_focused_static [=[Component* Component::currentlyFocusedComponent = nullptr;]=])
set(_focused_static_by_click [=[Component* Component::currentlyFocusedComponent = nullptr;

// The component that a mouse click gave the keyboard, while no other took it since.
static WeakReference<Component> componentFocusedByClick;]=])
set(_focus_taken [=[        currentlyFocusedComponent = this;

        Desktop::getInstance().triggerFocusCallback();]=])
set(_focus_taken_notes_click [=[        currentlyFocusedComponent = this;
        componentFocusedByClick = cause == focusChangedByMouseClick ? this : nullptr;

        Desktop::getInstance().triggerFocusCallback();]=])
_torvane_patch_file("${_patched_gui_module}/components/juce_Component.cpp"
                    _focused_static _focused_static_by_click _focus_taken _focus_taken_notes_click)
set(_focus_gain [=[void ComponentPeer::handleFocusGain()
{
]=])
set(_focus_gain_keeps [=[void ComponentPeer::handleFocusGain()
{
    if (component.hasKeyboardFocus (true) && Component::getCurrentlyFocusedComponent() == componentFocusedByClick.get())
        return;

]=])
_torvane_patch_file("${_patched_gui_module}/windows/juce_ComponentPeer.cpp" _focus_gain _focus_gain_keeps)

# A click into a window gives it the X keyboard focus, except where the window has no use for it:
# - a window that ignores key presses (a menu): the window it was opened from keeps the keyboard, so
#   a text field whose menu's "Select All" was clicked still takes what is typed next;
# - a window inside another program's window that says so with the property `leavesKeyboardToHost`
#   (the plugins' editor windows): only a component of it that takes the keyboard takes the focus,
#   and the host keeps its shortcuts while nothing of the editor is typed into
#   (audiounit/processor/HostKeyboardFocus.h).
set(_click_activates [=[    ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withFlags (buttonModifierFlag);
    peer->toFront (true);]=])
set(_click_activates_where_keys_are_used [=[    ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withFlags (buttonModifierFlag);
    peer->toFront ((peer->getStyleFlags() & ComponentPeer::windowIgnoresKeyPresses) == 0
                   && ! peer->getComponent().getProperties().contains ("leavesKeyboardToHost"));]=])
_torvane_patch_file("${_patched_gui_module}/native/x11/juce_linux_XWindowSystem.cpp" _click_activates _click_activates_where_keys_are_used)

get_target_property(_gui_sources juce_gui_basics INTERFACE_SOURCES)
list(TRANSFORM _gui_sources REPLACE "^${_torvane_gui_module}/" "${_patched_gui_module}/")
set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES "${_gui_sources}")
