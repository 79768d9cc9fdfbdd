#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

#include "ui/AccessiblePiece.h"

namespace torvane {

// The settings sheet's row that leads to the channel-names page: "Edit Channel Names" over the
// count of named channels ("3 Custom"), and a chevron. A click opens the page. Assistive technology
// finds a button "Edit Channel Names" with the count as its value.
class ChannelNameSettingsNavigationRow final : public juce::Component {
public:
    ChannelNameSettingsNavigationRow();

    void setCountText(const std::string& countText);
    const std::string& countText() const { return countText_; }
    std::function<void()> onOpen;
    const AccessiblePiece& accessiblePiece() const { return piece_; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    // The row is its piece to assistive technology.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override { return createIgnoredAccessibilityHandler(*this); }

    std::string countText_;
    AccessiblePiece piece_{juce::AccessibilityRole::button};
};

} // namespace torvane
