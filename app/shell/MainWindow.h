#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

#include "app/shell/MIDIContentRootView.h"

namespace torvane {

// The one window, "Torvane": the native title bar with minimise and close, resizable, never
// maximised; it takes the size that shows its layout, keeps to the layout's minimum size and refits
// when asked to, when the single-channel inspector comes or goes, or when it became too small.
// Closing it quits.
class MainWindow final : public juce::DocumentWindow {
public:
    explicit MainWindow(RootServices services);
    ~MainWindow() override;

    MIDIContentRootView& root() { return *root_; }
    void closeButtonPressed() override;

    // The largest content size the screen under the window offers.
    juce::Rectangle<int> visibleContentArea() const;

private:
    void follow(const TorvaneWindowLayoutRequest& request);
    void fitTo(LayoutSize size);

    std::unique_ptr<MIDIContentRootView> root_;
    std::optional<TorvaneWindowLayoutRequest> lastRequest_;
    juce::TooltipWindow tooltips_{nullptr, 600};
};

} // namespace torvane
