# JUCE's X11 window peer, with its clearing left to windows that need it, the pointer's place known
# without asking the server while the pointer is over one of the process's windows, its dialogs
# stacked by the window manager alone, and keyboard focus that works for a window inside another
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
# JUCE stacks the modal windows of the process itself (ModalComponentManager::
# bringModalComponentsToFront): it asks the window manager to raise the top one, restacks each other
# one behind the one above it, and does so again whenever a window manager's restack leaves one of the
# process's windows in front. A window manager answers a restack with its own, in its own order:
# metacity keeps windows it does not manage (call-outs) above those it does, so a call-out restacked
# behind a dialog came straight back over it, and the two restacked each other thousands of times a
# second, the application frozen. Here the window manager alone stacks the windows it manages, and
# nothing of the process answers its restacks with another:
# - a modal window that a window manager stacks (a dialog) comes up transient for the window it is
#   opened over (the modal window below it, else the process's main window) and typed as a dialog, so
#   every window manager keeps it in front of that window and minimises it with it;
# - the call-outs it is opened over (a popover, its menus) are hidden until it is done, and come back
#   in front when they are the top modal window again (JUCE brings them to the front then): a window
#   that no window manager stacks cannot be kept behind one that it does;
# - the process restacks no window behind another;
# - a restack by the window manager brings the process's modal windows to the front only while they
#   are windows no window manager stacks (call-outs, menus), which the process raises itself (nothing
#   raised them): a window manager has no answer to that raise.
# A question to the server (a sync, whether a window shows) reads the events waiting on the way into
# Xlib's queue, where JUCE leaves them until more arrive: after a window is destroyed and after a
# dialog is done, the events read meanwhile are handled at once (the exposures of what a closed
# dialog covered waited there, and the dialog stayed on the screen until the pointer moved).
#
# A modal window that is minimised stays modal (below).
#
# A window keeps the place it asked for until its window manager has placed it (below).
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
set(_window_destroy_synced [=[                                                         &event) == True)
    {}
]=])
set(_window_destroy_synced_handles_events [=[                                                         &event) == True)
    {}

    // The sync read the other windows' events too (the exposures of what this one covered).
    MessageManager::callAsync (handleXEventsReadMeanwhile);
]=])
set(_window_message [=[void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
]=])
set(_window_message_notes [=[void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
    notePointer (event);

]=])
set(_front_after_restack [=[    if (confEvent.window == windowH && confEvent.above != 0 && isFrontWindow (windowH))
        peer->handleBroughtToFront();]=])
set(_front_after_restack_unmanaged [=[    // Brought to the front (and the modal windows with it) only while no dialog is modal: the window
    // manager keeps a dialog in front itself, and asking it again at each of its restacks can loop.
    if (confEvent.window == windowH && confEvent.above != 0 && ! isDialogModal() && isFrontWindow (windowH))
        peer->handleBroughtToFront();]=])
set(_peer_visible [=[    void setVisible (bool shouldBeVisible) override
    {
        XWindowSystem::getInstance()->setVisible (windowH, shouldBeVisible);
    }]=])
set(_peer_visible_as_dialog [=[    void setVisible (bool shouldBeVisible) override
    {
        if (shouldBeVisible && (styleFlags & windowIsTemporary) == 0 && component.isCurrentlyModal (false))
            comeUpAsDialog();

        XWindowSystem::getInstance()->setVisible (windowH, shouldBeVisible);

        if (! shouldBeVisible)
            bringBackCallOuts();
    }

    // A modal window that a window manager stacks: transient for the window it is opened over (the
    // modal window below it, else the process's first other window that a window manager stacks) and
    // typed as a dialog; the call-outs between are hidden until they are the top modal window again.
    void comeUpAsDialog()
    {
        auto& modals = *ModalComponentManager::getInstance();
        auto* display = XWindowSystem::getInstance()->getDisplay();
        ::Window owner = 0;
        bool below = false;

        for (int i = 0; i < modals.getNumModalComponents() && owner == 0; ++i)
        {
            auto* modal = modals.getModalComponent (i);
            auto* other = modal != nullptr ? dynamic_cast<LinuxComponentPeer*> (modal->getPeer()) : nullptr;

            if (other == this)
                below = true;
            else if (! below || other == nullptr)
                continue;
            else if ((other->styleFlags & windowIsTemporary) != 0)
            {
                XWindowSystem::getInstance()->setVisible (other->windowH, false);
                hidCallOuts = true;
            }
            else
                owner = other->windowH;
        }

        for (int i = 0; i < Desktop::getInstance().getNumComponents() && owner == 0; ++i)
        {
            auto* window = Desktop::getInstance().getComponent (i);
            auto* other = dynamic_cast<LinuxComponentPeer*> (window->getPeer());

            if (other != nullptr && other != this && (other->styleFlags & windowIsTemporary) == 0
                && window->isShowing() && ! window->isCurrentlyModal (false))
                owner = other->windowH;
        }

        XWindowSystemUtilities::ScopedXLock xLock;

        if (owner != 0)
            X11Symbols::getInstance()->xChangeProperty (display, windowH, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                                        reinterpret_cast<const unsigned char*> (&owner), 1);

        const auto windowType = XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_WM_WINDOW_TYPE");
        const auto dialogType = XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_WM_WINDOW_TYPE_DIALOG");

        if (windowType != None && dialogType != None)
            X11Symbols::getInstance()->xChangeProperty (display, windowH, windowType, XA_ATOM, 32, PropModeReplace,
                                                        reinterpret_cast<const unsigned char*> (&dialogType), 1);
    }

    // Once a dialog that hid call-outs is hidden or gone, however it ended (JUCE brings the modal
    // windows to the front only when one leaves its modal state, not when it is hidden): the top
    // modal window comes to the front, a hidden call-out shown again.
    void bringBackCallOuts()
    {
        if (! std::exchange (hidCallOuts, false))
            return;

        MessageManager::callAsync ([]
        {
            ModalComponentManager::getInstance()->bringModalComponentsToFront();
            handleXEventsReadMeanwhile();
        });
    }

    bool hidCallOuts = false;]=])
set(_peer_to_front [=[    void toFront (bool makeActive) override
    {
        if (makeActive)]=])
set(_peer_to_front_unless_under_dialog [=[    void toFront (bool makeActive) override
    {
        // A call-out under a dialog stays hidden until the dialog is done (JUCE's call-out brings
        // itself to the front a moment after it opened, over a dialog opened from it meanwhile).
        if ((styleFlags & windowIsTemporary) != 0 && component.isCurrentlyModal (false) && isDialogModal())
            return;

        if (makeActive)]=])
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
                return;

            setMinimised (false);
            XWindowSystem::getInstance()->toBehind (windowH, otherPeer->windowH);]=])
set(_peer_behind_nothing [=[            // Nothing: a window manager stacks its windows itself, a dialog in front of its window, and
            // a call-out under a dialog is hidden (it must not be shown again here either).
            ignoreUnused (otherPeer);]=])
set(_windowing_opening [=[namespace juce
{
]=])
set(_windowing_opening_handles_events_read [=[#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{

// Has JUCE handle the X events already read from its connection. Any question to the server (a
// sync, whether a window shows) reads the events waiting on the way into Xlib's queue, and JUCE
// handles those only once more arrive on the connection: after a dialog closed, the exposures of
// what it covered waited there, and the dialog stayed on the screen until the pointer moved.
static void handleXEventsReadMeanwhile()
{
    if (auto* system = XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = system->getDisplay())
            LinuxEventLoopInternal::invokeEventLoopCallbackForFd (X11Symbols::getInstance()->xConnectionNumber (display));
}

// Whether the top modal window is one that a window manager stacks (a dialog, not a call-out).
static bool isDialogModal()
{
    const auto* modal = Component::getCurrentlyModalComponent();
    return modal != nullptr && modal->getPeer() != nullptr
           && (modal->getPeer()->getStyleFlags() & ComponentPeer::windowIsTemporary) == 0;
}
]=])
set(_peer_destroyed [=[        repainter = nullptr;
        instance->destroyWindow (windowH);]=])
set(_peer_destroyed_brings_back [=[        repainter = nullptr;
        instance->destroyWindow (windowH);
        bringBackCallOuts();]=])
_torvane_patch_file("${_patched_gui_module}/native/juce_linux_Windowing.cpp"
                    _windowing_opening _windowing_opening_handles_events_read
                    _peer_destroyed _peer_destroyed_brings_back _peer_visible _peer_visible_as_dialog
                    _peer_to_front _peer_to_front_unless_under_dialog _peer_front _peer_front_raised
                    _peer_behind _peer_behind_nothing)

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
                    _window_destroyed _window_destroyed_forgets _window_destroy_synced _window_destroy_synced_handles_events
                    _window_message _window_message_notes
                    _front_after_restack _front_after_restack_unmanaged)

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

# A modal window that is minimised stays modal. JUCE ends a modal component's modal state once it
# stops showing, and a minimised window shows nothing: a window manager that minimises a dialog with
# the window it is transient for, and tells it of its place meanwhile (fluxbox sends it a synthetic
# ConfigureNotify, and JUCE's peer then reports the change of its minimised state), had the dialog
# thrown away, the settings it was opened from with it. Minimising is no answer to a dialog: it comes
# back with its window, still open. Hidden, taken off the desktop or deleted, it ends as before.
#
# JUCE's watcher tells a modal item only of a change from the showing state it saw last, and the peer
# reports a minimised window's restore only if a configure arrives once the window manager has marked
# it normal again: a window manager that restores the dialog without one (openbox and xfwm4 do, by
# the order of their requests and how fast the application reads them) left the item's last state
# "not showing", the hide that ends the dialog changed nothing for it, and the dialog stayed modal,
# hidden, over the settings it had hidden. An item kept while minimised looks at every change of
# visibility.
set(_modal_visibility [=[    void componentVisibilityChanged() override
    {
        if (! component->isShowing())
            cancel();
    }

    using ComponentMovementWatcher::componentVisibilityChanged;]=])
set(_modal_visibility_minimised_stays [=[    void componentVisibilityChanged() override
    {
        keptMinimised = ! component->isShowing() && isOnlyMinimised();

        if (! component->isShowing() && ! keptMinimised)
            cancel();
    }

    // Visible, in a window that is there, but minimised.
    bool isOnlyMinimised() const
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        auto* peer = component->getPeer();
        return peer != nullptr && peer->isMinimised();
    }

    // Kept while minimised, it looks at every change of visibility (above).
    void componentVisibilityChanged (Component& changed) override
    {
        ComponentMovementWatcher::componentVisibilityChanged (changed);

        if (keptMinimised && getComponent() != nullptr)
            componentVisibilityChanged();
    }

    bool keptMinimised = false;]=])
_torvane_patch_file("${_patched_gui_module}/components/juce_ModalComponentManager.cpp"
                    _modal_visibility _modal_visibility_minimised_stays)

# A window keeps the place it asked for until its window manager has placed it. JUCE's peer takes a
# window's place from the server at each ConfigureNotify and ReparentNotify, and at its first paint
# sets its window's bounds again, with a user-specified position, from that place (to undo a place
# that looked defaulted). kwin reparents a window it maps into a frame it creates at the screen's
# corner and moves the frame where the window asked to be only a moment later: a place read
# meanwhile is 0,0, and the first paint had kwin move the window there for good (a dialog centred
# over the main window came up in the corner). The first paint of a top-level window sets it again
# where the process last asked it to be, at the size it has; the window manager's placement is
# taken as before once it tells it.
set(_peer_handle [=[    ::Window windowH = {}, parentWindow = {};]=])
set(_peer_handle_asked_place [=[    ::Window windowH = {}, parentWindow = {};
    // Where the process last asked its window to be (a top-level window: on the screen).
    Point<int> askedPosition;]=])
set(_peer_force_bounds [=[        bounds = correctedNewBounds;
]=])
set(_peer_force_bounds_asked [=[        bounds = correctedNewBounds;
        askedPosition = correctedNewBounds.getPosition();
]=])
set(_first_paint_bounds [=[                        peer.forceSetBounds (ScalingHelpers::scaledScreenPosToUnscaled (peer.component,
                                                                                        peer.component.getBoundsInParent()),
                                             peer.isFullScreen());]=])
set(_first_paint_bounds_asked [=[                        auto unscaled = ScalingHelpers::scaledScreenPosToUnscaled (peer.component,
                                                                                   peer.component.getBoundsInParent());

                        // The place read since may be a frame that the window manager has not placed yet.
                        if (peer.parentWindow == 0)
                            unscaled.setPosition (peer.askedPosition);

                        peer.forceSetBounds (unscaled, peer.isFullScreen());]=])
_torvane_patch_file("${_patched_gui_module}/native/juce_linux_Windowing.cpp"
                    _peer_handle _peer_handle_asked_place _peer_force_bounds _peer_force_bounds_asked
                    _first_paint_bounds _first_paint_bounds_asked)

get_target_property(_gui_sources juce_gui_basics INTERFACE_SOURCES)
list(TRANSFORM _gui_sources REPLACE "^${_torvane_gui_module}/" "${_patched_gui_module}/")
set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES "${_gui_sources}")
