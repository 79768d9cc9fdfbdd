#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace torvane {

// Tooltips there only while the pointer is over one of the watched windows. JUCE's tooltip window
// asks the X server where the pointer is ten times a second and runs a timer of its own besides,
// wherever the pointer is; made only when the pointer enters a watched window and gone once it has
// left them all, it costs nothing while the pointer is elsewhere. The tooltip window is a desktop
// window of its own, or a child of `parent` where one is given (a plugin's editor, which must open no
// windows of its own). Message thread only.
class HoverTooltips final : private juce::MouseListener {
public:
    explicit HoverTooltips(int millisecondsBeforeTipAppears, juce::Component* parent = nullptr);
    ~HoverTooltips() override;
    HoverTooltips(const HoverTooltips&) = delete;
    HoverTooltips& operator=(const HoverTooltips&) = delete;

    // Follows the pointer over the window and everything in it, until either goes.
    void watch(juce::Component& window);
    // Whether JUCE's tooltip window is there now.
    bool isActive() const { return tooltips_ != nullptr; }

private:
    void show();
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    int delay_;
    juce::Component* parent_;
    std::unique_ptr<juce::TooltipWindow> tooltips_;
    std::vector<juce::Component::SafePointer<juce::Component>> watched_;
    std::shared_ptr<HoverTooltips*> alive_ = std::make_shared<HoverTooltips*>(this);
};

} // namespace torvane
