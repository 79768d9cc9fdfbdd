#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/shell/KeyRouter.h"
#include "app/toolbar/SelectorPopover.h"

namespace torvane {

// Shows the selector popover whose flag is on as a call-out on the desktop, pointing at its anchor,
// and keeps its content in step with the engine and the highlight. A call-out that the user
// dismisses (a click outside, Escape, the process losing the foreground) clears its flag and
// highlight. A call-out takes every key while it is open: its content carries the window's key
// listener with the popover as the focus, so one table decides the keys there too.
class PopoverHost {
public:
    using Anchor = std::function<juce::Component*(SelectorPopoverKind)>;
    using KeyListenerFactory = std::function<std::unique_ptr<juce::KeyListener>(KeyContext::Focus)>;

    PopoverHost(Scheduler& scheduler, SelectorActions& actions, Anchor anchor);
    ~PopoverHost();
    PopoverHost(const PopoverHost&) = delete;
    PopoverHost& operator=(const PopoverHost&) = delete;

    KeyListenerFactory keyListeners;
    // Called after the user dismissed a popover (its flag is already cleared).
    std::function<void()> onDismissed;

    // Opens, closes or refreshes the call-out for the main view's state.
    void sync(const ContentActions& actions, const ResponsiveMetrics& metrics);

    std::optional<SelectorPopoverKind> shownKind() const;
    SelectorPopoverContent* content() const;
    juce::CallOutBox* callout() const { return callout_.getComponent(); }

private:
    class Holder;

    void open(SelectorPopoverKind kind, const ContentActions& actions, const ResponsiveMetrics& metrics);
    void close();
    void holderGone(Holder* holder);

    Scheduler& scheduler_;
    SelectorActions& actions_;
    Anchor anchor_;
    std::optional<SelectorPopoverKind> kind_;
    juce::Component::SafePointer<juce::CallOutBox> callout_;
    Holder* holder_ = nullptr;
    std::unique_ptr<juce::KeyListener> keys_;
    ScopedTask foregroundCheck_;
    std::shared_ptr<PopoverHost*> alive_ = std::make_shared<PopoverHost*>(this);
};

} // namespace torvane
