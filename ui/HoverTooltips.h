#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

#include "ui/RepaintWatch.h"

namespace torvane {

// Tooltips there only while the pointer is over one of the watched windows. JUCE's tooltip window
// asks the X server where the pointer is ten times a second and runs a timer of its own besides,
// wherever the pointer is; made only when the pointer enters a watched window and gone once it has
// left them all, it costs nothing while the pointer is elsewhere. Over a window, its timers run while
// the pointer moves and until a tip would have appeared at rest; then they stop, the tip shown (if
// any) staying, until the pointer does something again or what lies under it, or its tip, changed:
// a repaint of the window that meets the point under the pointer, or a component moved under it,
// has the component and tip there looked up (here, without asking the X server), and the tooltip
// window follows again only where either differs from what it last saw. The tooltip window is a desktop
// window of its own, or a child of `parent` where one is given (a plugin's editor, which must open no
// windows of its own). Message thread only.
class HoverTooltips final : private juce::MouseListener, private juce::Timer {
public:
    explicit HoverTooltips(int millisecondsBeforeTipAppears, juce::Component* parent = nullptr);
    ~HoverTooltips() override;
    HoverTooltips(const HoverTooltips&) = delete;
    HoverTooltips& operator=(const HoverTooltips&) = delete;

    // Follows the pointer over the window and everything in it, until either goes.
    void watch(juce::Component& window);
    // Whether JUCE's tooltip window is there now.
    bool isActive() const { return tooltips_ != nullptr; }
    // Whether it is there and follows the pointer with its timers.
    bool isFollowing() const;

private:
    void show();
    // The pointer did something at `screen`: the tooltip window follows it again.
    void stir(juce::Point<int> screen);
    void rest();
    // Something under the resting pointer may have changed: the tooltip window follows again where
    // the component under the pointer or its tip differs from what it saw as it came to rest.
    void lookAgain();
    // The component under the pointer, as JUCE's mouse knows it, and its tip.
    std::pair<juce::Component*, juce::String> underPointer() const;
    void timerCallback() override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails&) override;

    int delay_;
    juce::Component* parent_;
    std::unique_ptr<juce::TooltipWindow> tooltips_;
    std::vector<juce::Component::SafePointer<juce::Component>> watched_;
    std::vector<RepaintWatch> repaints_;
    juce::Point<int> pointer_;
    juce::uint32 stirredAt_ = 0;
    bool resting_ = false;
    // What lay under the pointer, with its tip, as the tooltip window came to rest.
    juce::Component::SafePointer<juce::Component> restedOn_;
    juce::String restedTip_;
    std::shared_ptr<HoverTooltips*> alive_ = std::make_shared<HoverTooltips*>(this);
};

} // namespace torvane
