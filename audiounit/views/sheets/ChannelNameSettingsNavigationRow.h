#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace torvane {

// The settings sheet's row that leads to the channel-names page: "Edit Channel Names" over the
// count of named channels ("3 Custom"), and a chevron. A click opens the page.
class ChannelNameSettingsNavigationRow final : public juce::Component {
public:
    ChannelNameSettingsNavigationRow();

    void setCountText(const std::string& countText);
    const std::string& countText() const { return countText_; }
    std::function<void()> onOpen;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    std::string countText_;
};

} // namespace torvane
