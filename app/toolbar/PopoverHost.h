#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/content/KeyRouter.h"
#include "ui/KeyboardFocus.h"

namespace torvane {

// The popovers of the main window: the three selectors and the settings.
enum class PopoverKind { input, clockSource, panicDestination, settings };

// Shows the popover whose flag is on as a call-out on the desktop, below its anchor with the arrow
// pointing up at it (on another side only where the screen has no room below), and keeps its
// content in step. A call-out that the user dismisses (a click outside, Escape, the process losing
// the foreground) is reported at once, so that its flag is cleared before anything can open it
// again. A call-out takes every key while it is open: its content carries the window's key listener
// with the popover as the focus, so one table decides the keys there too.
class PopoverHost {
public:
    struct Provider {
        std::function<std::optional<PopoverKind>()> wanted;                       // the flag that is on
        std::function<std::unique_ptr<juce::Component>(PopoverKind)> make;        // sized content
        std::function<void(PopoverKind, juce::Component&)> refresh;               // follow the state
        std::function<juce::Component*(PopoverKind)> anchor;
        std::function<void(PopoverKind)> dismissedByUser;                         // clear its flag
    };
    using KeyListenerFactory = std::function<std::unique_ptr<juce::KeyListener>(KeyContext::Focus)>;

    explicit PopoverHost(Provider provider);
    ~PopoverHost();
    PopoverHost(const PopoverHost&) = delete;
    PopoverHost& operator=(const PopoverHost&) = delete;

    KeyListenerFactory keyListeners;
    // Called with each call-out as it opens.
    std::function<void(juce::Component&)> onOpened;
    // Called once a call-out has gone, however it closed, while no other one is shown: the window
    // that opened it may take the keyboard back.
    std::function<void()> onClosed;
    // Which window holds the keyboard: the popover closes only when another application's does, as
    // the user went there. Where no window holds it (no window manager handed it on after a dialog
    // over the popover closed) or the window manager parked it, the popover takes it back.
    std::function<KeyboardFocusHolder()> keyboardFocusHolder;

    // Opens, closes or refreshes the call-out for the main view's state.
    void sync();

    std::optional<PopoverKind> shownKind() const;
    juce::Component* content() const;
    juce::CallOutBox* callout() const { return callout_.getComponent(); }
    // How often the shown call-out has painted (any part of it) since it opened.
    int paintCount() const;

private:
    class Holder;

    void open(PopoverKind kind);
    void close();
    void holderGone(Holder* holder);

    Provider provider_;
    std::optional<PopoverKind> kind_;
    juce::Component::SafePointer<juce::CallOutBox> callout_;
    Holder* holder_ = nullptr;
    std::unique_ptr<juce::KeyListener> keys_;
    std::shared_ptr<PopoverHost*> alive_ = std::make_shared<PopoverHost*>(this);
};

} // namespace torvane
